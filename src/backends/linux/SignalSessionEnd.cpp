/*
 * Turns SIGTERM, SIGHUP and the session manager's save request into one run of a save handler. The
 * signal handler writes a byte to a non-blocking pipe; a socket notifier on the read end then runs
 * the save handler in the event loop and asks for the quit. The save request runs the same handler
 * directly and asks for no quit, and a shared flag keeps the two paths from saving twice. Problems
 * told meanwhile are gathered and sent as one desktop notification from the destructor.
 */
#include "backends/linux/SignalSessionEnd.h"

#include "backends/linux/UniqueFd.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QtDebug>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace zelk::linux_backend {

namespace {

// The write end of the wake-up pipe. A signal handler can reach nothing
// else, so this one descriptor is process-wide; -1 while nobody listens.
std::atomic<int> wakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSignals[] = {SIGTERM, SIGHUP};
// Whether a signal of that kind came already, in the order of kSignals.
std::atomic<bool> seen[std::size(kSignals)];
static_assert(std::atomic<bool>::is_always_lock_free);

// Keeps to async-signal-safe calls and lock-free atomics. SIGTERM followed by SIGHUP writes two
// bytes, since each has its own flag; a second SIGTERM finds its flag set and takes the default
// action.
extern "C" void onSignal(int signal) {
    // The interrupted code may be about to read errno, so both ways out put it back.
    const int savedErrno = errno;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] != signal || !seen[i].exchange(true)) continue;
        // The second one: the default action, once this handler returns.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        ::sigaction(signal, &byDefault, nullptr);
        ::raise(signal);
        // The raised signal stays blocked until this handler returns, since SA_NODEFER is not set,
        // and only then ends the process.
        errno = savedErrno;
        return;
    }
    const int fd = wakeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // The pipe is non-blocking, so a full one fails this write instead of hanging; the bytes
        // already in it wake the loop anyway.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

struct SignalSessionEnd::Impl {
    void runHandlerOnce();
    void signalled();
    void notify();

    Quit quit;
    std::function<void()> handler;
    bool handlerRan = false;
    bool quitRequested = false;
    UniqueFd readEnd;
    UniqueFd writeEnd;
    struct sigaction previous[std::size(kSignals)] = {};
    // Declared after the descriptors, so it is destroyed first and stops watching before the read
    // end goes.
    std::unique_ptr<QSocketNotifier> notifier;
    QMetaObject::Connection commitConnection;
    std::vector<std::string> told;
    std::optional<QDBusConnection> bus;
};

void SignalSessionEnd::Impl::runHandlerOnce() {
    if (handlerRan) return;
    // Set before the call, so a handler that throws or leads back here is not run again.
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
    // Empties the pipe until the non-blocking read fails; a byte left behind would activate the
    // notifier again.
    while (::read(readEnd.get(), bytes, sizeof bytes) > 0) {
    }
    runHandlerOnce();
    if (quitRequested) return;
    quitRequested = true;
    if (quit) quit();
}

// One notification for all that was told, sent now that nothing more comes.
void SignalSessionEnd::Impl::notify() {
    if (told.empty()) return;
    const QDBusConnection connection = bus ? *bus : QDBusConnection::sessionBus();
    if (!connection.isConnected()) return;
    QString body;
    for (const std::string& text : told) {
        if (!body.isEmpty()) body += QLatin1Char('\n');
        body += QString::fromStdString(text);
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The C++ types make the D-Bus signature: 0u must stay unsigned (it replaces no earlier
    // notification) and -1 signed (the server picks the expiry).
    call << QStringLiteral("Zelk music") << 0u << QStringLiteral("zelkmusic")
         << QStringLiteral("Не всё удалось сохранить") << body << QStringList{} << QVariantMap{}
         << -1;
    // Bounded: with no service the bus answers at once, a slow one is not waited for.
    connection.call(call, QDBus::Block, kNotifyWaitMs);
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

    int expected = -1;
    if (!wakeFd.compare_exchange_strong(expected, d.writeEnd.get()))
        throw std::logic_error("Session end is already being watched");
    // A flag left set by an earlier object would make the first signal count as a second, so they
    // are cleared before the handlers go in.
    for (auto& flag : seen)
        flag.store(false);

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
    // Dispositions go back before wakeFd is cleared and the pipe goes, so later signals no longer
    // lead to it.
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &d.previous[i], nullptr);
    int expected = d.writeEnd.get();
    wakeFd.compare_exchange_strong(expected, -1);
    try {
        d.notify();
    } catch (...) {
        // Said on standard error already.
    }
}

void SignalSessionEnd::onSessionEnd(std::function<void()> handler) {
    impl_->handler = std::move(handler);
}

void SignalSessionEnd::tell(const std::string& problem) {
    auto& told = impl_->told;
    if (std::find(told.begin(), told.end(), problem) != told.end()) return;
    told.push_back(problem);
    std::fprintf(stderr, "Zelk music: %s\n", problem.c_str());
}

void SignalSessionEnd::notifyThrough(const QDBusConnection& bus) {
    impl_->bus = bus;
}

// A signal that comes after this finds the handler already run and only asks for the quit.
void SignalSessionEnd::commitRequested() {
    impl_->runHandlerOnce();
}

} // namespace zelk::linux_backend
