#pragma once
#include <cstdint>

#include "backends/audio/SampleSource.h"

namespace zelk::audio {

// What a sound card can play; a stream outside it is refused at open, so
// no header can make the converter or the queue take absurd sizes.
struct StreamLimits {
    static constexpr int kMinRate = 8000;
    static constexpr int kMaxRate = 768000;
    static constexpr int kMaxChannels = 8;
    static bool playable(int rate, int channels) {
        return rate >= kMinRate && rate <= kMaxRate && channels >= 1 && channels <= kMaxChannels;
    }
};

// One audio file opened for reading, converted to the output's format.
// Opened on the UI thread (the constructor probes and throws MediaError with
// a text for the user), then used by the decode thread alone (cancel()
// excepted, which any thread may call). One implementation per format.
class Decoder : public SampleSource {
public:
    // From the file's headers; the decoded length is known at the end.
    virtual std::int64_t estimatedLengthMs() const = 0;
};

} // namespace zelk::audio
