/*
 * Ties OnTimer to an event-loop timer, whose id is -1 while none runs.
 */
#include "toolkit/Timer.h"

#include "platform/EventLoop.h"
#include "toolkit/Application.h"

namespace zelk {

TTimer::TTimer(TComponent* owner, std::string name, Application& app, int intervalMs)
    : TComponent(owner, std::move(name)), app_(app), interval_(intervalMs) {}

TTimer::~TTimer() {
    // The loop's callback captures this, so it must not outlive the object.
    stop();
}

void TTimer::SetInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) {
        stop();
        start();
    }
}

void TTimer::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (v)
        start();
    else
        stop();
}

void TTimer::start() {
    // An interval of 0 or less leaves the timer enabled but without ticks until SetInterval gives
    // a positive one.
    if (interval_ <= 0) return;
    id_ = app_.Platform().loop.startTimer(interval_, [this] {
        if (enabled_ && OnTimer) app_.Dispatch(OnTimer);
    });
}

void TTimer::stop() {
    if (id_ < 0) return;
    app_.Platform().loop.stopTimer(id_);
    id_ = -1;
}

} // namespace zelk
