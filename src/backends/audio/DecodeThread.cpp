/*
 * Decodes on one thread whose whole state sits in a reference-counted block, so that a thread left
 * behind never needs the object that started it. start() puts a job into a single slot, where a
 * newer one replaces it; run() takes it out and decode() pushes its chunks into the queue. When a
 * source ends, decode() asks takeFollow() for the next one and marks the end of the stream when it
 * gets none.
 */
#include "backends/audio/DecodeThread.h"

#include <exception>
#include <filesystem>

#include "backends/audio/SampleQueue.h"
#include "backends/audio/SampleSource.h"

namespace zelk::audio {

DecodeThread::DecodeThread(std::shared_ptr<SampleQueue> queue)
    : shared_(std::make_shared<Shared>()) {
    shared_->queue = std::move(queue);
    // The lambda holds its own reference to the block and no `this`, as the thread may outlive the
    // object.
    thread_ = std::jthread([shared = shared_](std::stop_token stop) { run(shared, stop); });
}

DecodeThread::~DecodeThread() {
    thread_.request_stop();
    bool exited = false;
    {
        Shared& shared = *shared_;
        MutexLock lock(shared.mutex);
        shared.next.reset();
        // Cancelled under the lock, so `current` cannot change meanwhile; takeFollow() sets it
        // too, so a followed source is reached as well.
        if (shared.current) shared.current->cancel();
        exited = shared.done.wait_for(shared.mutex, kStopWait, [&] {
            shared.mutex.assertHeld();
            return shared.exited;
        });
    }
    if (exited)
        thread_.join();
    else
        thread_.detach(); // it holds what it uses and ends when the step returns
}

void DecodeThread::start(std::shared_ptr<SampleSource> source, std::uint64_t generation,
                         std::int64_t startFrame, int channels) {
    {
        MutexLock lock(shared_->mutex);
        shared_->next = Job{std::move(source), generation, startFrame, channels};
        // A follow belongs to the job before it, so follow() has to come after the start() of its
        // generation.
        shared_->then.reset();
    }
    shared_->wake.notify_one();
}

void DecodeThread::follow(std::shared_ptr<SampleSource> source, std::string path,
                          std::uint64_t generation) {
    MutexLock lock(shared_->mutex);
    if (source)
        shared_->then = Follow{std::move(source), std::move(path), generation};
    else
        shared_->then.reset();
}

std::shared_ptr<SampleSource> DecodeThread::takeFollow(Shared& shared, const Job& job) {
    std::optional<Follow> then;
    {
        MutexLock lock(shared.mutex);
        if (!shared.then || shared.then->generation != job.generation || shared.next) return {};
        then = std::move(shared.then);
        shared.then.reset();
        shared.current = then->source;
    }
    // Gone by its turn: the stream ends, and whoever opens it next says why.
    std::error_code error;
    if (!std::filesystem::is_regular_file(then->path, error)) return {};
    return then->source;
}

void DecodeThread::run(const std::shared_ptr<Shared>& shared, std::stop_token stop) {
    for (;;) {
        Job job;
        {
            MutexLock lock(shared->mutex);
            shared->current.reset();
            // Also returns when a stop is requested, with or without a job, hence the check before
            // `next` is read.
            shared->wake.wait(shared->mutex, stop, [&] {
                shared->mutex.assertHeld();
                return shared->next.has_value();
            });
            if (stop.stop_requested()) break;
            job = std::move(*shared->next);
            shared->next.reset();
            shared->current = job.source;
        }
        if (job.source) decode(*shared, job, stop);
    }
    {
        MutexLock lock(shared->mutex);
        shared->current.reset();
        shared->exited = true;
    }
    shared->done.notify_all();
}

void DecodeThread::decode(Shared& shared, const Job& job, std::stop_token stop) {
    std::vector<std::int16_t> chunk;
    std::shared_ptr<SampleSource> source = job.source;
    std::int64_t start = job.startFrame;
    for (;;) {
        std::int64_t pushed = 0;
        try {
            source->seek(start);
            for (bool more = true; more;) {
                if (stop.stop_requested()) return;
                chunk.clear();
                more = source->read(chunk);
                // An empty chunk is no end: only `more` ends the loop.
                if (chunk.empty()) continue;
                // Refused once the generation is over: a newer job is waiting.
                if (!shared.queue->push(job.generation, chunk, stop)) return;
                // Samples to frames: 4096 samples in 2 channels count as 2048.
                pushed += static_cast<std::int64_t>(chunk.size()) / job.channels;
            }
        } catch (const std::exception&) {
            // A source that fails part way ends the track where it failed.
        }
        if (stop.stop_requested()) return;
        std::shared_ptr<SampleSource> next = takeFollow(shared, job);
        // The boundary is a track frame: started at 1000 with 500 frames pushed, the source ends
        // at 1500. If the queue refuses the chain, the end is marked there instead.
        if (!next || !shared.queue->chain(job.generation, start + pushed)) {
            shared.queue->markEnd(job.generation, start + pushed);
            return;
        }
        source = std::move(next);
        start = 0;
    }
}

} // namespace zelk::audio
