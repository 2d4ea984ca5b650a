// The MP3 encoder-tag reader on any first bytes of a file: it reads only inside
// them and never gives a count below one.
#include <cstdint>
#include <span>

#include "FuzzFile.h"
#include "backends/audio/Mp3InfoTag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto samples = zelk::audio::mp3GaplessSamples(std::span(data, size));
    if (samples && *samples <= 0) zelk::fuzz::broken("a sample count below one");
    return 0;
}
