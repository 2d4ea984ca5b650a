#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "backends/audio/Mutex.h"

namespace zelk::audio {

class SampleQueue;
class SampleSource;

// Runs a sample source on its own thread, ahead of the output by no more
// than the queue holds. The device never waits for it: start() only posts a
// job, and the destructor waits for the thread a moment at most.
class DecodeThread {
public:
    // How long the destructor waits for a step that does not end.
    static constexpr std::chrono::milliseconds kStopWait{300};

    explicit DecodeThread(std::shared_ptr<SampleQueue> queue);
    // Stops the thread and cancels its source; if a step still blocks after
    // kStopWait the thread is left to end on its own.
    ~DecodeThread();
    DecodeThread(const DecodeThread&) = delete;
    DecodeThread& operator=(const DecodeThread&) = delete;

    // Decodes from this track frame into buffers of `generation` (a
    // restart of the queue has made it current); a null source idles.
    // The thread shares the source, so the caller may drop it at once.
    void start(std::shared_ptr<SampleSource> source, std::uint64_t generation,
               std::int64_t startFrame, int channels);

    // Once the source of `generation` ends, goes on into this one from its
    // frame 0 in the same generation, if the file at `path` is still there
    // then (a file deleted meanwhile ends the stream instead). A null
    // source, or a later start, drops it. The source must not be in use.
    void follow(std::shared_ptr<SampleSource> source, std::string path, std::uint64_t generation);

private:
    struct Follow {
        std::shared_ptr<SampleSource> source;
        std::string path;
        std::uint64_t generation = 0;
    };
    struct Job {
        std::shared_ptr<SampleSource> source;
        std::uint64_t generation = 0;
        std::int64_t startFrame = 0;
        int channels = 2;
    };

    // Everything the thread touches, kept alive by the thread itself.
    struct Shared {
        std::shared_ptr<SampleQueue> queue;
        // Taken alone, never with another lock.
        Mutex mutex;
        std::condition_variable_any wake;
        std::optional<Job> next GUARDED_BY(mutex);
        std::optional<Follow> then GUARDED_BY(mutex); // taken when the current source ends
        std::shared_ptr<SampleSource> current GUARDED_BY(mutex); // the job under way
        bool exited GUARDED_BY(mutex) = false;
        std::condition_variable_any done;
    };

    static void run(const std::shared_ptr<Shared>& shared, std::stop_token stop);
    static void decode(Shared& shared, const Job& job, std::stop_token stop);
    // The source to go on with after `job`'s, once it ended there.
    static std::shared_ptr<SampleSource> takeFollow(Shared& shared, const Job& job);

    std::shared_ptr<Shared> shared_;
    std::jthread thread_;
};

} // namespace zelk::audio
