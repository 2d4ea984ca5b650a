#pragma once
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace zelk::test {

// Qt allows one application object per process: every integration test that
// needs an event loop shares this one, made on first use. Widgets-capable so
// that the Qt backend's tests can use it too; offscreen unless told otherwise.
//
// The application goes when the test run ends, not among the static objects
// at exit: Qt makes some of its own globals lazily (the input devices of the
// first synthetic mouse event), and those would be gone before it.
class QtAppEnvironment : public ::testing::Environment {
public:
    void TearDown() override { app.reset(); }
    std::unique_ptr<QApplication> app;
};

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "integration_tests";
    static char* argv[] = {name, nullptr};
    static QtAppEnvironment& env = []() -> QtAppEnvironment& {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* e = new QtAppEnvironment; // owned by GoogleTest
        ::testing::AddGlobalTestEnvironment(e);
        e->app = std::make_unique<QApplication>(argc, argv);
        return *e;
    }();
    return *env.app;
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
