#include "backends/audio/PulseOutput.h"

#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop-api.h>
#include <pulse/operation.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <algorithm>
#include <span>
#include <string>

#include "backends/audio/OutputBuffer.h"
#include "platform/MediaDevice.h"

namespace zelk::audio {

namespace {

using Clock = std::chrono::steady_clock;

// Connecting, asking for the sink and setting the stream up, all told.
constexpr std::chrono::milliseconds kOpenTimeout{1500};
// A cork or uncork the server has not confirmed by then is let go.
constexpr std::chrono::milliseconds kCorkTimeout{500};
// A started stream not asked for data this long is taken as gone (a server
// that hangs). Longer than SdlOutput's: a sink that idled at a long latency
// (the null sink's is 2 s) may take that long to ask again after an uncork.
constexpr std::int64_t kStallMs = 3000;
// What the stream holds in the server, the sink's share included: with
// PA_STREAM_ADJUST_LATENCY the server sets the sink's latency to about
// (held - 2 x request) / 2, here 500 ms, so the sink (and with it the whole
// server) sleeps that long between its turns. Neither a seek (discard flushes,
// and the sink rewinds what it had mixed) nor the level (set on the stream)
// waits for what it holds.
constexpr std::int64_t kHeldMs = 2000;
// The server asks for this much at a time, twice a second; the loop's thread
// wakes for the request and once more for the server's release of the block.
constexpr std::int64_t kRequestMs = 500;
// The server starts playing once this much is there: more than that is
// written at once after a start or a seek, but a first write short of what
// the server asks for (it asks for more than the decode queue holds) must
// not wait for a later request to be heard.
constexpr std::int64_t kPrebufMs = 50;
// What the queue could not give yet is written this much later.
constexpr pa_usec_t kTopUpUs = 20'000;
// After a discard, the write waits this long at most for the new audio to be
// decoded (a few ms); then it writes what there is.
constexpr std::int64_t kPrimeLimitMs = 200;
// What it waits for: enough to be heard at once, the rest follows at the top-up.
constexpr std::int64_t kPrimeMs = 250;
// How often it looks meanwhile.
constexpr pa_usec_t kPrimeRetryUs = 2000;

constexpr const char* kNoOutput = "Не удалось открыть устройство вывода звука: ";

[[noreturn]] void noOutput(const std::string& why) {
    throw platform::MediaError(kNoOutput + why);
}

// An operation left running is cancelled: its callback may point at a local.
struct OperationEnd {
    void operator()(pa_operation* o) const {
        if (pa_operation_get_state(o) == PA_OPERATION_RUNNING) pa_operation_cancel(o);
        pa_operation_unref(o);
    }
};
using Operation = std::unique_ptr<pa_operation, OperationEnd>;

// The level word as the stream's volume: linear factors, 0xFFFF at unity; a
// mono stream takes the mean of the two sides.
pa_cvolume streamVolume(std::uint32_t word, int channels) {
    const auto side = [](std::uint32_t level16) {
        return pa_sw_volume_from_linear(static_cast<double>(level16) / 0xFFFF);
    };
    const pa_volume_t left = side(word & 0xFFFFu);
    const pa_volume_t right = side(word >> 16);
    pa_cvolume volume{};
    volume.channels = static_cast<std::uint8_t>(channels);
    for (int c = 0; c < channels; ++c)
        volume.values[c] = channels == 1 ? side(((word & 0xFFFFu) + (word >> 16)) / 2)
                                         : (c % 2 == 0 ? left : right);
    return volume;
}

} // namespace

// The loop's lock for a scope (the loop's thread holds it around callbacks).
class PulseOutput::Lock {
public:
    explicit Lock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Lock() { pa_threaded_mainloop_unlock(loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

PulseOutput::~PulseOutput() {
    close();
}

void PulseOutput::close() {
    std::lock_guard life(life_);
    closeNow();
}

void PulseOutput::levelChanged() {
    // While it opens or closes: the open sets the level, or the next write.
    std::unique_lock life(life_, std::try_to_lock);
    if (!life || !running_ || !stream_) return;
    Lock lock(loop_.get());
    applyLevelLocked();
}

// Heard at once: the server applies it as it mixes, also to what it holds.
void PulseOutput::applyLevelLocked() {
    if (!source_ || !stream_ || pa_stream_get_state(stream_.get()) != PA_STREAM_READY) return;
    const std::uint32_t word = source_->level();
    if (word != levelSet_) setLevelLocked(word);
}

void PulseOutput::setLevelLocked(std::uint32_t word) {
    const pa_cvolume volume = streamVolume(word, format_.channels);
    const Operation op(pa_context_set_sink_input_volume(
        context_.get(), pa_stream_get_index(stream_.get()), &volume, nullptr, nullptr));
    if (op) levelSet_ = word;
}

std::int64_t PulseOutput::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(Clock::now().time_since_epoch()).count();
}

OutputFormat PulseOutput::open(const OutputFormat& wanted, bool /*exact*/, AudioSource& source) {
    std::lock_guard life(life_);
    closeNow();
    // The server resamples: the wanted format is always the one played.
    loop_.reset(pa_threaded_mainloop_new());
    if (!loop_) noOutput("нет памяти");
    if (pa_threaded_mainloop_start(loop_.get()) < 0) {
        closeNow();
        noOutput("не запускается поток вывода");
    }
    running_ = true;
    try {
        Lock lock(loop_.get());
        source_ = &source;
        connectLocked(wanted, Clock::now() + kOpenTimeout);
    } catch (...) {
        closeNow();
        throw;
    }
    return format_;
}

void PulseOutput::connectLocked(const OutputFormat& format, Clock::time_point deadline) {
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Zelk music");
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
    context_.reset(pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_.get()),
                                                "Zelk music", props));
    pa_proplist_free(props);
    if (!context_) noOutput("нет памяти");
    pa_context_set_state_callback(
        context_.get(), [](pa_context*, void* self) { onState(self); }, this);
    const auto contextError = [this] {
        return std::string(pa_strerror(pa_context_errno(context_.get())));
    };
    if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        noOutput(contextError());
    const bool ready = waitLocked(
        [this] {
            return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_.get())) ||
                   pa_context_get_state(context_.get()) == PA_CONTEXT_READY;
        },
        deadline);
    if (pa_context_get_state(context_.get()) != PA_CONTEXT_READY)
        noOutput(ready ? contextError() : "звуковой сервер не отвечает");

    struct Asked {
        pa_threaded_mainloop* loop;
        bool hasSink = false;
    } asked{loop_.get()};
    auto onInfo = [](pa_context*, const pa_server_info* info, void* out) {
        auto& a = *static_cast<Asked*>(out);
        a.hasSink = info && info->default_sink_name && *info->default_sink_name;
        pa_threaded_mainloop_signal(a.loop, 0);
    };
    const Operation info(pa_context_get_server_info(context_.get(), onInfo, &asked));
    if (!info ||
        !waitLocked([&] { return pa_operation_get_state(info.get()) != PA_OPERATION_RUNNING; },
                    deadline))
        noOutput("звуковой сервер не отвечает");
    if (!asked.hasSink) noOutput("у звукового сервера нет выхода");

    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(format.rate),
                              static_cast<std::uint8_t>(format.channels)};
    if (!pa_sample_spec_valid(&spec)) noOutput("формат не поддерживается");
    stream_.reset(pa_stream_new(context_.get(), "Zelk music", &spec, nullptr));
    if (!stream_) noOutput(contextError());
    pa_stream_set_state_callback(
        stream_.get(), [](pa_stream*, void* self) { onState(self); }, this);
    pa_stream_set_write_callback(stream_.get(), &PulseOutput::onWrite, this);
    pa_stream_set_moved_callback(stream_.get(), &PulseOutput::onMoved, this);
    const auto bytesIn = [&](std::int64_t ms) {
        return static_cast<std::uint32_t>(
            pa_usec_to_bytes(static_cast<pa_usec_t>(ms) * PA_USEC_PER_MSEC, &spec));
    };
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytesIn(kHeldMs);
    attr.prebuf = bytesIn(kPrebufMs);
    attr.minreq = bytesIn(kRequestMs);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY |
                                       PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    // The level from the start, in place of what the server kept for the player.
    const std::uint32_t level = source_->level();
    const pa_cvolume volume = streamVolume(level, format.channels);
    if (pa_stream_connect_playback(stream_.get(), nullptr, &attr, flags, &volume, nullptr) < 0)
        noOutput(contextError());
    const bool settled = waitLocked(
        [this] {
            return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_.get())) ||
                   pa_stream_get_state(stream_.get()) == PA_STREAM_READY;
        },
        deadline);
    if (pa_stream_get_state(stream_.get()) != PA_STREAM_READY)
        noOutput(settled ? contextError() : "звуковой сервер не отвечает");
    format_ = format;
    // Once more now: PipeWire's service puts the volume it kept for the player
    // in place of the one given at the connect.
    setLevelLocked(level);
    started_ = false;
    movedAway_ = false;
    priming_ = false;
    heldKnown_ = false;
}

// Waits on the loop (its lock held) until `done` or the deadline, which a
// timer on the loop itself enforces; false at the time-out.
bool PulseOutput::waitLocked(auto&& done, Clock::time_point deadline) {
    if (done()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    struct Timer {
        pa_threaded_mainloop* loop;
        bool fired = false;
    } timer{loop_.get()};
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(left.count()));
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_.get());
    auto onTime = [](pa_mainloop_api*, pa_time_event*, const timeval*, void* t) {
        auto& tm = *static_cast<Timer*>(t);
        tm.fired = true;
        pa_threaded_mainloop_signal(tm.loop, 0);
    };
    pa_time_event* event = api->time_new(api, &when, onTime, &timer);
    bool ok = true;
    while (!(ok = done())) {
        if (timer.fired) break;
        pa_threaded_mainloop_wait(loop_.get());
    }
    api->time_free(event);
    return ok;
}

void PulseOutput::onState(void* self) {
    auto& out = *static_cast<PulseOutput*>(self);
    pa_threaded_mainloop_signal(out.loop_.get(), 0);
}

void PulseOutput::onMoved(pa_stream* stream, void* self) {
    auto& out = *static_cast<PulseOutput*>(self);
    if (pa_stream_get_device_index(stream) == PA_INVALID_INDEX) out.movedAway_ = true;
}

void PulseOutput::corkLocked(bool cork) {
    auto onDone = [](pa_stream*, int, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    };
    const Operation op(pa_stream_cork(stream_.get(), cork ? 1 : 0, onDone, loop_.get()));
    if (!op) return;
    waitLocked([&] { return pa_operation_get_state(op.get()) != PA_OPERATION_RUNNING; },
               Clock::now() + kCorkTimeout);
}

void PulseOutput::start() {
    if (!stream_) return;
    Lock lock(loop_.get());
    if (pa_stream_get_state(stream_.get()) != PA_STREAM_READY) return;
    lastCallbackMs_.store(nowMs(), std::memory_order_relaxed);
    started_ = true;
    heldKnown_ = false; // until the first write after the uncork
    corkLocked(false);
    // What the server asked for while paused was left unwritten: the loop's
    // thread writes it now, and the server asks on from there.
    pa_mainloop_api_once(
        pa_threaded_mainloop_get_api(loop_.get()),
        [](pa_mainloop_api*, void* self) {
            auto& out = *static_cast<PulseOutput*>(self);
            if (!out.stream_ || pa_stream_get_state(out.stream_.get()) != PA_STREAM_READY) return;
            const std::size_t bytes = pa_stream_writable_size(out.stream_.get());
            if (bytes != static_cast<std::size_t>(-1)) out.writeLocked(bytes);
        },
        this);
}

void PulseOutput::pause() {
    if (!stream_) return;
    Lock lock(loop_.get());
    started_ = false;
    if (pa_stream_get_state(stream_.get()) == PA_STREAM_READY) corkLocked(true);
}

void PulseOutput::discard() {
    if (!stream_) return;
    Lock lock(loop_.get());
    if (pa_stream_get_state(stream_.get()) != PA_STREAM_READY) return;
    // Not waited for: what is written next reaches the server after it. The
    // server asks for the whole buffer again at once.
    const Operation flush(pa_stream_flush(stream_.get(), nullptr, nullptr));
    priming_ = true;
    primedBy_ = nowMs() + kPrimeLimitMs;
    heldKnown_ = false;
}

void PulseOutput::retryLaterLocked(std::uint64_t afterUs) {
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_.get());
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), afterUs);
    if (retry_) {
        api->time_restart(retry_, &when);
        return;
    }
    auto onTime = [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
        auto& out = *static_cast<PulseOutput*>(self);
        if (!out.stream_ || pa_stream_get_state(out.stream_.get()) != PA_STREAM_READY) return;
        const std::size_t bytes = pa_stream_writable_size(out.stream_.get());
        if (bytes != static_cast<std::size_t>(-1)) out.writeLocked(bytes);
    };
    retry_ = api->time_new(api, &when, onTime, this);
}

void PulseOutput::closeNow() {
    if (loop_ && running_) {
        {
            Lock lock(loop_.get());
            if (retry_) {
                pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_.get());
                api->time_free(retry_);
                retry_ = nullptr;
            }
            // Nothing of ours runs on the loop after this.
            if (stream_) {
                pa_stream_set_state_callback(stream_.get(), nullptr, nullptr);
                pa_stream_set_write_callback(stream_.get(), nullptr, nullptr);
                pa_stream_set_moved_callback(stream_.get(), nullptr, nullptr);
                // No drain: what the server still holds is dropped.
                pa_stream_disconnect(stream_.get());
            }
            if (context_) {
                pa_context_set_state_callback(context_.get(), nullptr, nullptr);
                pa_context_disconnect(context_.get());
            }
            started_ = false;
        }
        pa_threaded_mainloop_stop(loop_.get());
    }
    running_ = false;
    // The loop's thread is gone: the once-callback of start() cannot come.
    stream_.reset();
    context_.reset();
    loop_.reset();
    source_ = nullptr;
    started_ = false;
}

std::optional<std::string> PulseOutput::failure() {
    if (!stream_) return std::nullopt;
    Lock lock(loop_.get());
    const bool gone = !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_.get())) ||
                      !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_.get())) || movedAway_;
    if (gone) return std::string("устройство вывода звука отключено");
    if (started_ && nowMs() - lastCallbackMs_.load(std::memory_order_relaxed) > kStallMs)
        return std::string("устройство вывода звука не отвечает");
    return std::nullopt;
}

void PulseOutput::onWrite(pa_stream*, std::size_t bytes, void* self) {
    static_cast<PulseOutput*>(self)->writeLocked(bytes);
}

// On the loop's thread, its lock held: renders what the server asked for.
void PulseOutput::writeLocked(std::size_t bytes) {
    lastCallbackMs_.store(nowMs(), std::memory_order_relaxed);
    if (!started_ || !source_ || bytes == 0) return;
    // A change told while the output opened is caught up here.
    applyLevelLocked();
    const std::size_t frameBytes =
        sizeof(std::int16_t) * static_cast<std::size_t>(format_.channels);
    if (priming_) {
        // Silence written now would be heard before the new audio.
        const auto wanted = static_cast<std::size_t>(format_.msToFrames(kPrimeMs));
        if (!source_->ready(std::min(bytes / frameBytes, wanted)) && nowMs() < primedBy_) {
            retryLaterLocked(kPrimeRetryUs);
            return;
        }
        priming_ = false;
    }
    // Frames written now are heard once what the server holds has played.
    pa_usec_t latency = 0;
    int negative = 0;
    std::int64_t latencyFrames = 0;
    if (pa_stream_get_latency(stream_.get(), &latency, &negative) == 0 && !negative)
        latencyFrames = static_cast<std::int64_t>(latency * static_cast<pa_usec_t>(format_.rate) /
                                                  PA_USEC_PER_SEC);
    else
        latencyFrames = outputBufferFrames(format_.rate);
    // Rendered a buffer at a time, so that the queue counts what is heard in
    // steps as fine as SDL's, however much the server asks for at once. The
    // server asks for more than the decode queue holds: what the queue has
    // not got yet is left for the top-up, since silence padded in now would
    // be heard as a gap (at the end, ready() lets the padding through).
    const auto slice = static_cast<std::size_t>(outputBufferFrames(format_.rate));
    const auto channels = static_cast<std::size_t>(format_.channels);
    bool queueShort = false;
    while (bytes >= frameBytes && !queueShort) {
        void* data = nullptr;
        std::size_t size = bytes - bytes % frameBytes;
        if (pa_stream_begin_write(stream_.get(), &data, &size) < 0 || !data) return;
        auto* samples = static_cast<std::int16_t*>(data);
        const std::size_t frames = size / frameBytes;
        std::size_t done = 0;
        while (done < frames) {
            const std::size_t n = std::min(slice, frames - done);
            if (!source_->ready(n)) {
                queueShort = true;
                break;
            }
            source_->render(std::span(samples + done * channels, n * channels), latencyFrames);
            latencyFrames += static_cast<std::int64_t>(n);
            done += n;
        }
        if (done == 0) {
            pa_stream_cancel_write(stream_.get());
            break;
        }
        if (pa_stream_write(stream_.get(), data, done * frameBytes, nullptr, 0, PA_SEEK_RELATIVE) <
            0)
            return;
        bytes -= done * frameBytes;
        heldAtWrite_ = latencyFrames;
        writtenAt_ = Clock::now();
        heldKnown_ = true;
    }
    if (queueShort) retryLaterLocked(kTopUpUs);
}

// Counted down from the last write by the clock: between callbacks the
// server's own figure is an estimate too (PipeWire's lags far behind).
std::optional<std::int64_t> PulseOutput::heldFrames() {
    if (!stream_) return std::nullopt;
    Lock lock(loop_.get());
    if (!started_ || !heldKnown_) return std::nullopt;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - writtenAt_);
    const std::int64_t played = elapsed.count() * format_.rate / 1'000'000;
    return std::max<std::int64_t>(heldAtWrite_ - played, 0);
}

} // namespace zelk::audio
