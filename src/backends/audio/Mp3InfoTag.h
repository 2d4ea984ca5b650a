#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace zelk::audio {

// The exact sample count of an MP3 written with a Xing/Info frame and an
// encoder tag that gives delay and padding (LAME, FFmpeg), read from the
// file's first bytes; nullopt when the file has no such tag. The container
// duration alone counts the padding too.
std::optional<std::int64_t> mp3GaplessSamples(std::span<const std::uint8_t> head);

} // namespace zelk::audio
