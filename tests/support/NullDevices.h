/*
 * Supplies do-nothing versions of the desktop, media, dialog and output interfaces. Setters
 * discard their arguments and getters return fixed values, so nothing set through one is ever read
 * back, and no object holds state of its own. Code that waits for a change, such as playback
 * starting, will not see one here.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/MediaDevice.h"

namespace zelk::test {

// Platform pieces that do nothing, for harnesses that only need windows.
class NoDesktop : public platform::Desktop {
public:
    void setSkipTaskbar(bool) override {}
    bool skipTaskbar() const override { return false; }
    platform::Point cursorPos() const override { return {}; }
    void copyFilesToClipboard(const std::vector<std::string>&) override {}
};

// Stays NotOpen after open() and play(), and does not throw for any file name.
class NoMedia : public platform::MediaDevice {
public:
    void open(const std::string&) override {}
    void close() override {}
    void play() override {}
    void pause() override {}
    void stop() override {}
    void eject() override {}
    std::int64_t position() const override { return 0; }
    void setPosition(std::int64_t) override {}
    std::int64_t length() const override { return 0; }
    platform::MediaMode mode() const override { return platform::MediaMode::NotOpen; }
};

// Answers at once without showing anything: OK for a message box, and no choice for files, folders
// and colours.
class NoDialogs : public platform::Dialogs {
public:
    platform::MsgResult messageBox(const std::string&, const std::string&, platform::MsgButtons,
                                   platform::MsgIcon) override {
        return platform::MsgResult::OK;
    }
    std::optional<std::vector<std::string>> openFiles(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> selectFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
};

// The level reads 0 whatever was set.
class NoOutput : public platform::OutputLevel {
public:
    void setLevel(std::uint32_t) override {}
    std::uint32_t level() const override { return 0; }
};

} // namespace zelk::test
