#pragma once
#include <string>
#include <vector>

#include "platform/ShellIntegration.h"

namespace zelk::test {

// Records what the windows ask of the desktop: "type <exe>", "autostart on <exe>",
// "autostart off <exe>".
class FakeShellIntegration : public platform::ShellIntegration {
public:
    void registerListType(const std::string& exePath, const std::string&) override {
        calls.push_back("type " + exePath);
    }
    void setAutostart(bool on, const std::string& exePath) override {
        calls.push_back(std::string("autostart ") + (on ? "on " : "off ") + exePath);
        autostart_ = on;
    }
    bool autostartEnabled() const override { return autostart_; }

    std::vector<std::string> calls;

private:
    bool autostart_ = false;
};

} // namespace zelk::test
