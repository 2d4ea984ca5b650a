#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include <pulse/context.h>
#include <pulse/mainloop-api.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include "backends/audio/AudioOutput.h"

namespace zelk::audio {

// The output through PulseAudio's own client library (or PipeWire's
// PulseAudio service): SDL's driver for it crashes when the last sink goes.
// A threaded main loop of its own per open device; its thread calls the
// source back (the output thread of AudioMediaDevice.h). Every wait on the
// server is bounded, and nothing here starts a server.
class PulseOutput final : public AudioOutput {
public:
    PulseOutput() = default;
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    OutputFormat open(const OutputFormat& wanted, bool exact, AudioSource& source) override;
    void start() override;
    void pause() override;
    void discard() override;
    std::optional<std::int64_t> heldFrames() override;
    bool keepsHeldWhilePaused() const override { return true; }
    bool setsLevel() const override { return true; }
    void levelChanged() override;
    void close() override;
    std::optional<std::string> failure() override;

private:
    struct LoopFree {
        void operator()(pa_threaded_mainloop* m) const { pa_threaded_mainloop_free(m); }
    };
    struct ContextUnref {
        void operator()(pa_context* c) const { pa_context_unref(c); }
    };
    struct StreamUnref {
        void operator()(pa_stream* s) const { pa_stream_unref(s); }
    };
    class Lock;

    void closeNow();
    void applyLevelLocked();
    void setLevelLocked(std::uint32_t word);
    void connectLocked(const OutputFormat& format, std::chrono::steady_clock::time_point deadline);
    bool waitLocked(auto&& done, std::chrono::steady_clock::time_point deadline);
    void corkLocked(bool cork);
    void writeLocked(std::size_t bytes);
    void retryLaterLocked(std::uint64_t afterUs);
    static void onState(void* self);
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onMoved(pa_stream* stream, void* self);
    static std::int64_t nowMs();

    // Declared in the order they must go: the loop outlives what runs on it.
    std::unique_ptr<pa_threaded_mainloop, LoopFree> loop_;
    std::unique_ptr<pa_context, ContextUnref> context_;
    std::unique_ptr<pa_stream, StreamUnref> stream_;
    bool running_ = false; // the loop's thread is up
    // Held by open and close, tried by levelChanged, which comes on the
    // level's setter's thread.
    std::mutex life_;

    // Below: under the loop's lock (its thread holds it around callbacks).
    AudioSource* source_ = nullptr;
    OutputFormat format_;
    bool started_ = false;
    bool movedAway_ = false;
    std::uint32_t levelSet_ = 0xFFFFFFFFu; // on the stream
    bool priming_ = false;                 // discarded: the next write waits for the new audio
    std::int64_t primedBy_ = 0;            // until then at most (nowMs)
    pa_time_event* retry_ = nullptr;       // the loop's, freed at close
    // What the server held after the last write, and when (heldFrames).
    bool heldKnown_ = false;
    std::int64_t heldAtWrite_ = 0;
    std::chrono::steady_clock::time_point writtenAt_;
    std::atomic<std::int64_t> lastCallbackMs_{0}; // read without the lock
};

} // namespace zelk::audio
