#pragma once
#include <functional>
#include <string_view>

namespace zelk::platform {

// Keeps a second start of the player from running beside the first one.
// Nothing from the second start's command line reaches the first.
class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;

    // True when no other instance with this title runs for this user: this one
    // then answers later starts until it is destroyed. False when one runs: it
    // has been asked to come forward, and the caller ends without showing a window.
    virtual bool tryBecomePrimary(std::string_view title) = 0;

    // Runs on the event loop of the first instance whenever a later start asks
    // it to come forward.
    virtual void onActivateRequest(std::function<void()> handler) = 0;
};

} // namespace zelk::platform
