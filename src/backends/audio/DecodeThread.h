#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace zelk::audio {

class Decoder;
class SampleQueue;

// Runs the decoder on its own thread, ahead of the output by no more than
// the queue holds. The device never waits for it: start() only posts a job.
class DecodeThread {
public:
    explicit DecodeThread(SampleQueue& queue);
    DecodeThread(const DecodeThread&) = delete;
    DecodeThread& operator=(const DecodeThread&) = delete;

    // Decodes from this track frame into buffers of `generation` (a
    // restart of the queue has made it current); a null decoder idles.
    // The thread shares the decoder, so the caller may drop it at once.
    void start(std::shared_ptr<Decoder> decoder, std::uint64_t generation, std::int64_t startFrame,
               int channels);

private:
    struct Job {
        std::shared_ptr<Decoder> decoder;
        std::uint64_t generation = 0;
        std::int64_t startFrame = 0;
        int channels = 2;
    };

    void run(std::stop_token stop);
    void decode(const Job& job, std::stop_token stop);

    SampleQueue& queue_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<Job> next_;
    std::vector<std::int16_t> chunk_;
    std::jthread thread_; // last: stopped and joined before the rest goes
};

} // namespace zelk::audio
