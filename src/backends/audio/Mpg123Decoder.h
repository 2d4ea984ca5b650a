#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <mpg123.h>

#include "backends/audio/Decoder.h"
#include "backends/audio/SampleConverter.h"

namespace zelk::audio {

// MPEG audio (MP3, and layers I and II) through libmpg123: gapless, with
// ID3v2 tags skipped unparsed, so a tag of any size costs no memory.
class Mpg123Decoder final : public Decoder {
public:
    Mpg123Decoder(const std::string& path, OutputFormat out);

    std::int64_t estimatedLengthMs() const override { return estimatedLengthMs_; }
    void seek(std::int64_t frame) override;
    bool read(std::vector<std::int16_t>& out) override;
    void cancel() override { cancelled_.store(true, std::memory_order_relaxed); }

private:
    struct HandleFreer {
        void operator()(mpg123_handle* h) const {
            mpg123_close(h);
            mpg123_delete(h);
        }
    };
    // After a format change part way: false when the new one cannot play.
    bool takeFormat();

    std::string path_;
    OutputFormat out_;
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<mpg123_handle, HandleFreer> handle_;
    std::optional<SampleConverter> converter_;
    int rate_ = 0;
    int channels_ = 0;
    std::int64_t estimatedLengthMs_ = 0;
    std::vector<unsigned char> buffer_;
    bool ended_ = false;
};

} // namespace zelk::audio
