#pragma once
#include "platform/SessionEnd.h"

#include <functional>
#include <memory>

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

    void onSessionEnd(std::function<void()> handler) override;

    // What the session manager's request does; connected to the application's
    // commitDataRequest.
    void commitRequested();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zelk::linux_backend
