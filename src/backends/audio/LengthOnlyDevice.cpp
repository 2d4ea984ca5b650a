#include "backends/audio/LengthOnlyDevice.h"

#include <algorithm>
#include <filesystem>

#include "backends/audio/DecoderErrors.h"
#include "backends/audio/DecoderTable.h"
#include "backends/audio/OutputFormat.h"

namespace zelk::audio {

using platform::MediaError;

void LengthOnlyDevice::open(const std::string& fileName) {
    close();
    namespace fs = std::filesystem;
    std::error_code error;
    const auto status = fs::status(fileName, error);
    // The same texts as the player's own device.
    if (!fs::exists(status)) cannotOpen(fileName);
    if (!fs::is_regular_file(status)) notAudio(fileName);
    // The file is closed again at once: only its length is kept.
    const auto decoder = decoders_.open(fileName, OutputFormat{});
    length_ = std::max<std::int64_t>(decoder->estimatedLengthMs(), 0);
    open_ = true;
}

std::int64_t LengthOnlyDevice::length() const {
    if (!open_) throw MediaError(platform::kNoDeviceOpen);
    return length_;
}

void LengthOnlyDevice::unsupported() const {
    if (!open_) throw MediaError(platform::kNoDeviceOpen);
    throw MediaError("Это устройство только читает длину трека");
}

} // namespace zelk::audio
