#include "backends/qt/QtEventLoop.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>
#include <exception>

#include "toolkit/ErrorTexts.h"

namespace zelk::qt {

Qt::TimerType QtEventLoop::timerTypeFor(int intervalMs) {
    // The windows' periodic timers (100 ms, 1 s) may move by up to 5% so that
    // Qt lets them fire together on whole tenths and seconds: the position
    // bar, the time text and the one-second checks then share one wake-up.
    // Short waits (key repeats, 30 ms) stay exact.
    return intervalMs >= kCoarseFromMs ? Qt::CoarseTimer : Qt::PreciseTimer;
}

QtEventLoop::QtEventLoop() {
    clock_.start();
}

QtEventLoop::~QtEventLoop() {
    for (auto& [id, timer] : timers_)
        timer->stop();
}

platform::EventLoop::TimerId QtEventLoop::startTimer(int intervalMs, std::function<void()> tick) {
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(timerTypeFor(intervalMs));
    timer->setInterval(intervalMs < 0 ? 0 : intervalMs);
    QObject::connect(timer.get(), &QTimer::timeout, &context_,
                     [this, tick = std::move(tick)] { guarded(tick); });
    timer->start();
    TimerId id = next_++;
    timers_.emplace(id, std::move(timer));
    return id;
}

void QtEventLoop::stopTimer(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    // A timer is often stopped from its own tick: let Qt delete it once the tick is over.
    QTimer* timer = it->second.release();
    timers_.erase(it);
    timer->stop();
    timer->deleteLater();
}

void QtEventLoop::post(std::function<void()> work) {
    QMetaObject::invokeMethod(
        &context_, [this, work = std::move(work)] { guarded(work); }, Qt::QueuedConnection);
}

int QtEventLoop::run() {
    if (quitPending_) {
        quitPending_ = false;
        return pendingCode_;
    }
    running_ = true;
    int code = QCoreApplication::exec();
    running_ = false;
    return code;
}

void QtEventLoop::quit(int exitCode) {
    if (running_) {
        QCoreApplication::exit(exitCode);
        return;
    }
    // Asked before the loop runs (an error while the windows were created, a
    // second instance): the loop must end as soon as it starts.
    quitPending_ = true;
    pendingCode_ = exitCode;
}

std::int64_t QtEventLoop::nowMs() const {
    return clock_.elapsed();
}

void QtEventLoop::guarded(const std::function<void()>& work) noexcept {
    std::string error;
    try {
        work();
        return;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = error_texts::UnknownError;
    }
    try {
        if (onError_)
            onError_(error);
        else
            std::fprintf(stderr, "%s\n", error.c_str());
    } catch (...) {
    }
}

} // namespace zelk::qt
