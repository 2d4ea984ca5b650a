#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Desktop.h"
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

class NoOutput : public platform::OutputLevel {
public:
    void setLevel(std::uint32_t) override {}
    std::uint32_t level() const override { return 0; }
};

} // namespace zelk::test
