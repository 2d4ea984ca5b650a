/*
 * Decodes one job at a time on a worker thread, pushing the source's samples into the queue.
 * start() leaves a job in a single slot, which the worker empties once its current decode returns;
 * a newer job overwrites one not yet taken. What the worker uses sits in Shared, owned by both
 * sides, so it can outlive this object.
 */
#include "backends/audio/DecodeThread.h"

#include <exception>

#include "backends/audio/SampleQueue.h"
#include "backends/audio/SampleSource.h"

namespace zelk::audio {

DecodeThread::DecodeThread(std::shared_ptr<SampleQueue> queue)
    : shared_(std::make_shared<Shared>()) {
    shared_->queue = std::move(queue);
    thread_ = std::jthread([shared = shared_](std::stop_token stop) { run(shared, stop); });
}

DecodeThread::~DecodeThread() {
    thread_.request_stop();
    std::unique_lock lock(shared_->mutex);
    shared_->next.reset();
    if (shared_->current) shared_->current->cancel();
    // The wait releases the mutex, which the worker needs to set exited; after kStopWait a source
    // still busy in a step no longer holds up the destructor.
    if (shared_->done.wait_for(lock, kStopWait, [&] { return shared_->exited; })) {
        lock.unlock();
        thread_.join();
    } else {
        lock.unlock();
        thread_.detach(); // it holds what it uses and ends when the step returns
    }
}

void DecodeThread::start(std::shared_ptr<SampleSource> source, std::uint64_t generation,
                         std::int64_t startFrame, int channels) {
    {
        std::lock_guard lock(shared_->mutex);
        // A null source replaces the waiting job too, and the worker then just goes back to
        // waiting.
        shared_->next = Job{std::move(source), generation, startFrame, channels};
    }
    shared_->wake.notify_one();
}

void DecodeThread::run(const std::shared_ptr<Shared>& shared, std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(shared->mutex);
            shared->current.reset();
            shared->wake.wait(lock, stop, [&] { return shared->next.has_value(); });
            if (stop.stop_requested()) break;
            job = std::move(*shared->next);
            shared->next.reset();
            shared->current = job.source;
        }
        if (job.source) decode(*shared, job, stop);
    }
    {
        std::lock_guard lock(shared->mutex);
        shared->current.reset();
        shared->exited = true;
    }
    shared->done.notify_all();
}

void DecodeThread::decode(Shared& shared, const Job& job, std::stop_token stop) {
    std::vector<std::int16_t> chunk;
    std::int64_t pushed = 0;
    try {
        job.source->seek(job.startFrame);
        for (bool more = true; more;) {
            if (stop.stop_requested()) return;
            chunk.clear();
            more = job.source->read(chunk);
            if (chunk.empty()) continue;
            // Refused once the generation is over: a newer job is waiting.
            if (!shared.queue->push(job.generation, chunk, stop)) return;
            // Samples are interleaved, so 2048 of them in 2 channels count as 1024 frames.
            pushed += static_cast<std::int64_t>(chunk.size()) / job.channels;
        }
    } catch (const std::exception&) {
        // A source that fails part way ends the track where it failed.
    }
    // The end is a track frame: a start at 1000 with 500 pushed marks 1500.
    if (!stop.stop_requested()) shared.queue->markEnd(job.generation, job.startFrame + pushed);
}

} // namespace zelk::audio
