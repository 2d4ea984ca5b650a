#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelk::audio {

// The exact sample count of an MP3 written with a Xing/Info frame and an
// encoder tag that gives delay and padding (LAME, FFmpeg), read from the
// file's first bytes; nullopt when the file has no such tag. The container
// duration alone counts the padding too.
std::optional<std::int64_t> mp3GaplessSamples(std::span<const std::uint8_t> head);

// The first 8 KB of the file after any ID3v2 tag at its start, which is
// skipped by seeking, whatever size it claims.
std::vector<std::uint8_t> mp3Head(const std::string& path);

} // namespace zelk::audio
