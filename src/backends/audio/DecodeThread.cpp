#include "backends/audio/DecodeThread.h"

#include <exception>

#include "backends/audio/Decoder.h"
#include "backends/audio/SampleQueue.h"

namespace zelk::audio {

DecodeThread::DecodeThread(SampleQueue& queue)
    : queue_(queue), thread_([this](std::stop_token stop) { run(stop); }) {}

void DecodeThread::start(std::shared_ptr<Decoder> decoder, std::uint64_t generation,
                         std::int64_t startFrame, int channels) {
    {
        std::lock_guard lock(mutex_);
        next_ = Job{std::move(decoder), generation, startFrame, channels};
    }
    wake_.notify_one();
}

void DecodeThread::run(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return next_.has_value(); });
            if (stop.stop_requested()) return;
            job = std::move(*next_);
            next_.reset();
        }
        if (job.decoder) decode(job, stop);
    }
}

void DecodeThread::decode(const Job& job, std::stop_token stop) {
    std::int64_t pushed = 0;
    try {
        job.decoder->seek(job.startFrame);
        for (bool more = true; more;) {
            chunk_.clear();
            more = job.decoder->read(chunk_);
            if (chunk_.empty()) continue;
            // Refused once the generation is over: a newer job is waiting.
            if (!queue_.push(job.generation, chunk_, stop)) return;
            pushed += static_cast<std::int64_t>(chunk_.size()) / job.channels;
        }
    } catch (const std::exception&) {
        // A decoder that fails part way ends the track where it failed.
    }
    queue_.markEnd(job.generation, job.startFrame + pushed);
}

} // namespace zelk::audio
