#pragma once
#include <atomic>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "backends/audio/Decoder.h"
#include "backends/audio/SampleConverter.h"

namespace zelk::audio {

// A RIFF WAVE file of PCM or float samples, read straight from the file.
// Chunks before the samples are skipped by seeking, whatever size they
// claim, so no header makes it allocate. Other codings (ADPCM, a-law, MP3
// in a WAV) throw WrongFormat for the general decoder to take.
class WavDecoder final : public Decoder {
public:
    WavDecoder(const std::string& path, OutputFormat out);

    std::int64_t estimatedLengthMs() const override;
    void seek(std::int64_t frame) override;
    bool read(std::vector<std::int16_t>& out) override;
    void cancel() override { cancelled_.store(true, std::memory_order_relaxed); }

    // What the fmt chunk says, as far as the reader needs it.
    struct Format {
        bool isFloat = false;
        int channels = 0;
        int rate = 0;
        int bits = 0;       // container bits per sample
        int blockAlign = 0; // bytes per frame
    };

private:
    void findChunks(const std::string& path);
    void toSamples(std::size_t frames);

    std::atomic<bool> cancelled_{false};
    std::ifstream file_;
    Format format_;
    std::int64_t dataStart_ = 0; // file offset of the first frame
    std::int64_t frames_ = 0;    // frames the file holds
    std::int64_t next_ = 0;      // source frame read next
    std::optional<SampleConverter> converter_;
    std::vector<char> bytes_; // one step's frames as stored
    std::vector<std::int16_t> s16_;
    std::vector<float> f32_;
    bool ended_ = false;
};

} // namespace zelk::audio
