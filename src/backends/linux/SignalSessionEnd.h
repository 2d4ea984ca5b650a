#pragma once
#include "platform/SessionEnd.h"

#include <functional>
#include <memory>
#include <string>

class QDBusConnection;
class QGuiApplication;

namespace zelk::linux_backend {

// The session ends with SIGTERM or SIGHUP, or with the session manager's
// request to save (commitDataRequest of the given application, when one is
// given). The signal handler only wakes the event loop through a pipe; the
// handler passed to onSessionEnd runs there, once per program run.
//
// After a signal, once the handler has returned, the backend quits the event
// loop; the caller then ends the program without its close query and close
// handler. After the session manager's request it keeps running: the session
// manager ends the program itself, or cancels the logout and the player goes
// on with its state already saved.
//
// A second signal of the same kind ends the process at once, as if nobody
// listened: whatever holds the first, the sender wants the program gone.
//
// What the player could not do at the end is told on standard error at once
// and, where a notification service answers on the session bus, in one
// desktop notification when this object goes (after the windows' last
// writes), waiting at most kNotifyWaitMs for it.
//
// Signal dispositions belong to the process, so only one may exist at a time;
// the previous dispositions come back when it is destroyed. Make it after the
// application object, whose event loop it uses.
class SignalSessionEnd final : public platform::SessionEnd {
public:
    using Quit = std::function<void()>;

    // Quits with QCoreApplication::quit.
    explicit SignalSessionEnd(QGuiApplication* app = nullptr);
    // Throws std::logic_error when another one exists, std::runtime_error when
    // the pipe cannot be made.
    SignalSessionEnd(QGuiApplication* app, Quit quit);
    ~SignalSessionEnd() override;

    static constexpr int kNotifyWaitMs = 500;

    void onSessionEnd(std::function<void()> handler) override;
    void tell(const std::string& problem) override;
    // The bus of the notification; the session bus unless told.
    void notifyThrough(const QDBusConnection& bus);

    // What the session manager's request does; connected to the application's
    // commitDataRequest.
    void commitRequested();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zelk::linux_backend
