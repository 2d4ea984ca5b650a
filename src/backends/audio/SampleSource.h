#pragma once
#include <cstdint>
#include <vector>

namespace zelk::audio {

// What the decode thread reads from: the decoder, or a stand-in in tests.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // The next samples read start at this output frame of the track.
    virtual void seek(std::int64_t frame) = 0;
    // Appends the next samples (interleaved); false once the stream has
    // ended, after the last samples have been appended. Throws on failure.
    virtual bool read(std::vector<std::int16_t>& out) = 0;
    // From any thread: the step under way and every later one end soon.
    virtual void cancel() = 0;
};

} // namespace zelk::audio
