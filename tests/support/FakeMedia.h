#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/MediaDevice.h"
#include "support/FakeEventLoop.h"

namespace zelk::test {

// A device whose position runs on the virtual clock while playing.
// Files it can open are registered with their length; others fail to open.
// As the real one, it goes on into a cued file at the end when that file is
// registered and still on disk, and tells the end and the move at once.
class FakeMedia : public platform::MediaDevice {
public:
    explicit FakeMedia(FakeEventLoop& clock) : clock_(clock) {}
    ~FakeMedia() override { disarm(); }
    FakeMedia(const FakeMedia&) = delete;
    FakeMedia& operator=(const FakeMedia&) = delete;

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
    void setEventSink(std::function<void(platform::MediaEvent)> sink) override {
        sink_ = std::move(sink);
    }
    void cue(const std::string& fileName) override;

    // The sound output goes: while playing, the position stands and the mode
    // stays playing; restoreOutput() goes on from there. A play or a resume
    // while it is gone throws and stops, as the real device does.
    void loseOutput();
    void restoreOutput();

    std::string openFile() const override { return open_ ? file_ : std::string(); }
    std::string cued() const { return cued_; }
    std::vector<std::string> log; // "open x", "play", "pause", "stop", "seek n"
    std::vector<platform::MediaEvent> told;

private:
    void requireOpen() const;
    void settle() const;
    void refuseWhileLost();
    void tell(platform::MediaEvent event) const;
    // A timer for the moment the track ends while playing.
    void arm();
    void disarm();
    FakeEventLoop& clock_;
    std::function<void(platform::MediaEvent)> sink_;
    std::string cued_;
    int endTimer_ = 0;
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
