/*
 * Carries SIGTERM and SIGHUP out of signal context into the event loop: onSignal writes a byte to
 * a pipe, a socket notifier sees it, and signalled() drains the pipe, saves and quits. The session
 * manager's request enters at commitRequested() and shares only the save. Two flags in Impl hold
 * the save and the quit to one run each.
 */
#include "backends/linux/SignalSessionEnd.h"

#include "backends/linux/UniqueFd.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace zelk::linux_backend {

namespace {

// The write end of the wake-up pipe. A signal handler can reach nothing
// else, so this one descriptor is process-wide; -1 while nobody listens.
std::atomic<int> wakeFd{-1};
// An atomic built on a lock could deadlock when the signal interrupts the thread that holds it.
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSignals[] = {SIGTERM, SIGHUP};

extern "C" void onSignal(int signal) {
    const int savedErrno = errno;
    const int fd = wakeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

struct SignalSessionEnd::Impl {
    void runHandlerOnce();
    void signalled();

    Quit quit;
    std::function<void()> handler;
    bool handlerRan = false;
    bool quitRequested = false;
    UniqueFd readEnd;
    UniqueFd writeEnd;
    struct sigaction previous[std::size(kSignals)] = {};
    // Declared after readEnd so that it is destroyed first, while its descriptor is still open.
    std::unique_ptr<QSocketNotifier> notifier;
    QMetaObject::Connection commitConnection;
};

void SignalSessionEnd::Impl::runHandlerOnce() {
    if (handlerRan) return;
    // Set before the call, so a handler that throws or leads back here does not run again.
    handlerRan = true;
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& error) {
        qWarning("Zelk music: saving at session end failed: %s", error.what());
    } catch (...) {
        qWarning("Zelk music: saving at session end failed");
    }
}

void SignalSessionEnd::Impl::signalled() {
    unsigned char bytes[64];
    // The pipe does not block, so the loop ends with a failed read once it is empty; bytes left
    // behind would wake the notifier again. SIGTERM and then SIGHUP may leave two bytes, answered
    // by one save.
    while (::read(readEnd.get(), bytes, sizeof bytes) > 0) {
    }
    runHandlerOnce();
    // Separate from handlerRan: a signal after the session manager's request finds the save done
    // but must still quit.
    if (quitRequested) return;
    quitRequested = true;
    if (quit) quit();
}

SignalSessionEnd::SignalSessionEnd(QGuiApplication* app)
    : SignalSessionEnd(app, [] { QCoreApplication::quit(); }) {}

SignalSessionEnd::SignalSessionEnd(QGuiApplication* app, Quit quit)
    : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.quit = std::move(quit);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Cannot create the session-end pipe");
    d.readEnd = UniqueFd(fds[0]);
    d.writeEnd = UniqueFd(fds[1]);

    // Claims the slot only while it holds -1. This comes before sigaction, so the first signal
    // caught already has a pipe to write to.
    int expected = -1;
    if (!wakeFd.compare_exchange_strong(expected, d.writeEnd.get()))
        throw std::logic_error("Session end is already being watched");

    d.notifier = std::make_unique<QSocketNotifier>(d.readEnd.get(), QSocketNotifier::Read);
    QObject::connect(d.notifier.get(), &QSocketNotifier::activated, d.notifier.get(),
                     [&d] { d.signalled(); });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &d.previous[i]);

#if QT_CONFIG(sessionmanager)
    // Direct: the session manager expects the data saved when the signal returns.
    if (app)
        d.commitConnection = QObject::connect(
            app, &QGuiApplication::commitDataRequest, d.notifier.get(),
            [this](QSessionManager&) { commitRequested(); }, Qt::DirectConnection);
#else
    (void)app;
#endif
}

SignalSessionEnd::~SignalSessionEnd() {
    Impl& d = *impl_;
    QObject::disconnect(d.commitConnection);
    // The dispositions go back before the slot is cleared and the pipe closes with impl_; a late
    // onSignal could otherwise write to a closed or reused descriptor.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &d.previous[i], nullptr);
    int expected = d.writeEnd.get();
    wakeFd.compare_exchange_strong(expected, -1);
}

void SignalSessionEnd::onSessionEnd(std::function<void()> handler) {
    impl_->handler = std::move(handler);
}

void SignalSessionEnd::commitRequested() {
    impl_->runHandlerOnce();
}

} // namespace zelk::linux_backend
