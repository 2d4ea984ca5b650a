#pragma once
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>

namespace zelk::test {

// Qt allows one application object per process: every integration test that
// needs an event loop shares this one, made on first use. Widgets-capable so
// that the Qt backend's tests can use it too; offscreen unless told otherwise.
inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "integration_tests";
    static char* argv[] = {name, nullptr};
    static QApplication& app = []() -> QApplication& {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication instance(argc, argv);
        return instance;
    }();
    return app;
}

// Runs the event loop until done() holds or the time is up, so that a hang
// fails the test instead of stalling the run. Returns done().
inline bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    qtApp();
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done()) QThread::msleep(1);
    }
    return true;
}

} // namespace zelk::test
