#pragma once
#include <functional>
#include <string>
#include <vector>

#include "backends/linux/PosixFileSystem.h"
#include "platform/Desktop.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "platform/SessionEnd.h"
#include "support/FakeDialogs.h"
#include "support/FakeEventLoop.h"
#include "support/FakeHotKeys.h"
#include "support/FakeMedia.h"
#include "support/FakePowerOff.h"

namespace zelk::test {

class FakeDesktop : public platform::Desktop {
public:
    void setSkipTaskbar(bool skip) override { skip_ = skip; }
    bool skipTaskbar() const override { return skip_; }
    bool trayHostPresent() const override { return trayHost; }
    platform::Point cursorPos() const override { return cursor; }
    void copyFilesToClipboard(const std::vector<std::string>& paths) override { clipboard = paths; }
    platform::Point cursor;
    std::vector<std::string> clipboard;
    bool trayHost = true;

private:
    bool skip_ = false;
};

class FakeRenderer : public platform::Renderer {
public:
    void attach(TForm&) override { ++attached; }
    void bringToFront(TForm&) override { ++broughtForward; }
    int attached = 0;
    int broughtForward = 0;
};

// Notes what the player told while nobody could answer a box.
class FakeSessionEnd : public platform::SessionEnd {
public:
    void onSessionEnd(std::function<void()> h) override { handler = std::move(h); }
    void tell(const std::string& problem) override { told.push_back(problem); }
    std::function<void()> handler;
    std::vector<std::string> told;
};

// Every fake of the platform in one place, wired into a Platform.
struct FakePlatform {
    explicit FakePlatform(std::string exePath = "/tmp/zelk-test/zelkmusic");
    FakeEventLoop loop;
    FakeDialogs dialogs;
    FakeDesktop desktop;
    FakeRenderer renderer;
    FakeMedia media{loop};
    // The track properties' own device; its log counts the files it opened.
    FakeMedia infoMedia{loop};
    FakeOutputLevel output;
    FakePowerOff power;
    FakeSessionEnd session;
    FakeHotKeys hotKeys;
    FakeKeyNames keyNames;
    // Real files in the tests' own folders unless a test hands in a fake file system.
    linux_backend::PosixFileSystem hostFiles;
    platform::Platform platform;
};

} // namespace zelk::test
