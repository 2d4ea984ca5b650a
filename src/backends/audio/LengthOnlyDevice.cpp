#include "backends/audio/LengthOnlyDevice.h"

#include <algorithm>
#include <filesystem>

#include "backends/audio/Decoder.h"
#include "backends/audio/OutputFormat.h"

namespace zelk::audio {

using platform::MediaError;

void LengthOnlyDevice::open(const std::string& fileName) {
    close();
    namespace fs = std::filesystem;
    std::error_code error;
    const auto status = fs::status(fileName, error);
    if (!fs::exists(status)) throw MediaError("Файл не найден: " + fileName);
    if (!fs::is_regular_file(status)) throw MediaError("Файл не является звуковым: " + fileName);
    // The file is closed again at once: only its length is kept.
    const Decoder decoder(fileName, OutputFormat{});
    length_ = std::max<std::int64_t>(decoder.estimatedLengthMs(), 0);
    open_ = true;
}

std::int64_t LengthOnlyDevice::length() const {
    if (!open_) throw MediaError("No MCI device open");
    return length_;
}

void LengthOnlyDevice::unsupported() const {
    if (!open_) throw MediaError("No MCI device open");
    throw MediaError("This device only reads the length of a track");
}

} // namespace zelk::audio
