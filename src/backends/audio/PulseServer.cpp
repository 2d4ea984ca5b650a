/*
 * Asks the sound server short questions, and ends streams there, over connections that live for
 * one call. The Connection constructor runs a private main loop until the context is ready or has
 * failed; requests then go through wait, which turns the same loop until the callback has stored
 * its answer in the caller's local variable. All of it runs on the calling thread, and one
 * deadline covers connecting and every later wait.
 */
#include "backends/audio/PulseServer.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace zelk::audio::pulse {

namespace {

// A server that does not answer within this is taken as absent.
constexpr std::chrono::milliseconds kTimeout{400};

struct MainloopFree {
    void operator()(pa_mainloop* m) const { pa_mainloop_free(m); }
};
struct ContextEnd {
    // The disconnect cancels requests still pending after a time-out, so no callback comes later
    // for a local variable that is gone.
    void operator()(pa_context* c) const {
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
};
struct OperationUnref {
    void operator()(pa_operation* o) const { pa_operation_unref(o); }
};
using Operation = std::unique_ptr<pa_operation, OperationUnref>;

// One short connection on a loop of its own, run on the caller's thread.
class Connection {
public:
    Connection() : deadline_(std::chrono::steady_clock::now() + kTimeout) {
        loop_.reset(pa_mainloop_new());
        if (!loop_) return;
        context_.reset(pa_context_new(pa_mainloop_get_api(loop_.get()), "Zelk music"));
        if (!context_ ||
            pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        // ready_ stays false on every other way out: no loop, no context, a refused connection, a
        // failed state or the deadline.
        while (step()) {
            const pa_context_state_t state = pa_context_get_state(context_.get());
            if (state == PA_CONTEXT_READY) {
                ready_ = true;
                return;
            }
            if (!PA_CONTEXT_IS_GOOD(state)) return;
        }
    }
    // Connections go before their loop.
    ~Connection() { context_.reset(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ready() const { return ready_; }
    pa_context* context() const { return context_.get(); }

    // Runs the loop until the operation is done; false at the time-out.
    bool wait(pa_operation* raw) {
        // Owns the reference from here on, so each return releases it. Null means the request
        // could not be made.
        const Operation operation(raw);
        if (!operation) return false;
        while (pa_operation_get_state(operation.get()) == PA_OPERATION_RUNNING)
            if (!step()) return false;
        return true;
    }

private:
    // One pass of the loop, waiting no longer than what is left.
    bool step() {
        // Taken anew on each pass, so a run of small events cannot stretch the wait: 150 ms after
        // the start, the poll gets at most 250000 microseconds.
        const auto left = deadline_ - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return false;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        if (pa_mainloop_prepare(loop_.get(), static_cast<int>(us)) < 0) return false;
        if (pa_mainloop_poll(loop_.get()) < 0) return false;
        return pa_mainloop_dispatch(loop_.get()) >= 0;
    }

    std::chrono::steady_clock::time_point deadline_;
    std::unique_ptr<pa_mainloop, MainloopFree> loop_;
    std::unique_ptr<pa_context, ContextEnd> context_;
    bool ready_ = false;
};

} // namespace

// An empty variable counts as unset, and case is ignored.
bool sdlMayUsePulse() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver == nullptr || *driver == '\0' || ::strcasecmp(driver, "pulseaudio") == 0;
}

Server probe() {
    Connection server;
    if (!server.ready()) return Server::Absent;
    bool hasSink = false;
    auto onInfo = [](pa_context*, const pa_server_info* info, void* out) {
        *static_cast<bool*>(out) = info && info->default_sink_name && *info->default_sink_name;
    };
    if (!server.wait(pa_context_get_server_info(server.context(), onInfo, &hasSink)))
        return Server::Absent;
    return hasSink ? Server::Ready : Server::NoOutput;
}

void endOwnStreams() {
    Connection server;
    if (!server.ready()) return;
    struct Found {
        std::string pid = std::to_string(::getpid());
        std::vector<std::uint32_t> streams;
    } found;
    // Called once per stream, then a final time with last set. The process id is compared as text
    // because the property list holds strings; a stream without one is left alone.
    auto onStream = [](pa_context*, const pa_sink_input_info* info, int last, void* out) {
        auto& f = *static_cast<Found*>(out);
        if (last || !info) return;
        const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
        if (pid && f.pid == pid) f.streams.push_back(info->index);
    };
    if (!server.wait(pa_context_get_sink_input_info_list(server.context(), onStream, &found)))
        return;
    // Killed only once the listing is complete, all within what remains of the same deadline.
    for (const std::uint32_t stream : found.streams)
        server.wait(pa_context_kill_sink_input(server.context(), stream, nullptr, nullptr));
}

} // namespace zelk::audio::pulse
