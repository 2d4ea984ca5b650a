#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/EventLoop.h"

namespace zelk::qt {

// The platform event loop over the Qt application's loop. Needs a running
// QCoreApplication (or QApplication) object.
class QtEventLoop : public platform::EventLoop {
public:
    QtEventLoop();
    ~QtEventLoop() override;

    TimerId startTimer(int intervalMs, std::function<void()> tick) override;
    void stopTimer(TimerId id) override;
    void post(std::function<void()> work) override;
    int run() override;
    void quit(int exitCode) override;
    std::int64_t nowMs() const override;

    // Timers from this interval on are coarse: Qt aligns them with each other.
    static constexpr int kCoarseFromMs = 100;
    static Qt::TimerType timerTypeFor(int intervalMs);

    // Where an error escaping a tick or posted work goes (the application's
    // error box); without one it is written to stderr. Nothing unwinds through Qt.
    void setErrorHandler(std::function<void(const std::string&)> handler) {
        onError_ = std::move(handler);
    }

private:
    void guarded(const std::function<void()>& work) noexcept;
    QObject context_;
    QElapsedTimer clock_;
    std::map<TimerId, std::unique_ptr<QTimer>> timers_;
    TimerId next_ = 1;
    bool running_ = false;
    bool quitPending_ = false;
    int pendingCode_ = 0;
    std::function<void(const std::string&)> onError_;
};

} // namespace zelk::qt
