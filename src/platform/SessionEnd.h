#pragma once
#include <functional>
#include <string>

namespace zelk::platform {

// The end of the user's session: the player saves its state without asking.
class SessionEnd {
public:
    virtual ~SessionEnd() = default;

    // The handler runs at most once per program run, on the event loop, when
    // the session ends. It replaces the close query and the close handler,
    // which do not run then. It saves and does not end the program itself:
    // the platform does that when the session really ends, and a session end
    // that is called off leaves the program running.
    virtual void onSessionEnd(std::function<void()> handler) = 0;

    // What could not be done while nobody is there to answer a box (the
    // session ends): said where the user finds it later, each text once.
    virtual void tell(const std::string& problem) = 0;
};

} // namespace zelk::platform
