#pragma once
#include <string>

namespace zelk::platform {

// The desktop's knowledge of the player: the play-list file type and the
// start-up entry. Every call is best effort: a failure changes nothing, is not
// reported and never throws.
class ShellIntegration {
public:
    virtual ~ShellIntegration() = default;

    // Declares the ".ZelkList" type ("Zelk music play list") and makes this
    // executable its handler, with the file as argument and this icon.
    virtual void registerListType(const std::string& exePath, const std::string& iconPath) = 0;

    // On: the user's session starts this executable at log-in. Off: it no longer does.
    virtual void setAutostart(bool on, const std::string& exePath) = 0;
    virtual bool autostartEnabled() const = 0;
};

} // namespace zelk::platform
