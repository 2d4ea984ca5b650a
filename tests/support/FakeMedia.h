#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/MediaDevice.h"
#include "support/FakeEventLoop.h"

namespace zelk::test {

// A device whose position runs on the virtual clock while playing.
// Files it can open are registered with their length; others fail to open.
class FakeMedia : public platform::MediaDevice {
public:
    explicit FakeMedia(const FakeEventLoop& clock) : clock_(clock) {}

    void addFile(const std::string& path, std::int64_t lengthMs) { files_[path] = lengthMs; }

    void open(const std::string& fileName) override;
    void close() override;
    void play() override;
    void pause() override;
    void stop() override;
    void eject() override { requireOpen(); }
    std::int64_t position() const override;
    void setPosition(std::int64_t ms) override;
    std::int64_t length() const override;
    platform::MediaMode mode() const override;
    bool outputLost() const override { return lost_ && mode() == platform::MediaMode::Playing; }
    std::uint64_t outputLosses() const override { return losses_; }

    // The sound output goes: while playing, the position stands and the mode
    // stays playing; restoreOutput() goes on from there. A play or a resume
    // while it is gone throws and stops, as the real device does.
    void loseOutput();
    void restoreOutput();

    std::string openFile() const { return open_ ? file_ : std::string(); }
    std::vector<std::string> log; // "open x", "play", "pause", "stop", "seek n"

private:
    void requireOpen() const;
    void settle() const;
    void refuseWhileLost();
    const FakeEventLoop& clock_;
    std::map<std::string, std::int64_t> files_;
    bool open_ = false;
    bool lost_ = false;
    std::uint64_t losses_ = 0;
    std::string file_;
    std::int64_t length_ = 0;
    mutable std::int64_t base_ = 0;      // position when playback last started
    mutable std::int64_t startedAt_ = 0; // clock then
    mutable platform::MediaMode mode_ = platform::MediaMode::NotOpen;
};

class FakeOutputLevel : public platform::OutputLevel {
public:
    void setLevel(std::uint32_t word) override {
        level_ = word;
        history.push_back(word);
    }
    std::uint32_t level() const override { return level_; }
    std::vector<std::uint32_t> history;

private:
    std::uint32_t level_ = 0xFFFFFFFF;
};

} // namespace zelk::test
