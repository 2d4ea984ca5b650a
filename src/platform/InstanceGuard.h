#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::platform {

// Keeps a second start of the player from running beside the first one.
// Of the second start's command line only the files it names reach the first.
class InstanceGuard {
public:
    virtual ~InstanceGuard() = default;

    // True when no other instance with this title runs for this user: this one
    // then answers later starts until it is destroyed. False when one runs: it
    // has been asked to come forward, and the caller ends without showing a window.
    bool tryBecomePrimary(std::string_view title) { return tryBecomePrimary(title, {}); }
    // The same, and a later start hands these paths to the first with its request.
    virtual bool tryBecomePrimary(std::string_view title,
                                  const std::vector<std::string>& paths) = 0;

    // Runs on the event loop of the first instance whenever a later start asks
    // it to come forward.
    virtual void onActivateRequest(std::function<void()> handler) = 0;
    // Runs after that handler when the request named paths: data to open, nothing more.
    // leftOut counts the paths the later start had to leave out to stay within the bound.
    using OpenHandler = std::function<void(const std::vector<std::string>&, std::size_t leftOut)>;
    virtual void onOpenRequest(OpenHandler handler) = 0;
};

} // namespace zelk::platform
