#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/MediaDevice.h"
#include "toolkit/Component.h"

namespace zelk {

using TMPModes = platform::MediaMode;

// The window's handle on the playback device: FileName, then Open.
class TMediaPlayer : public TComponent {
public:
    TMediaPlayer(TComponent* owner, std::string name, platform::MediaDevice& device)
        : TComponent(owner, std::move(name)), device_(device) {}

    std::string FileName;
    void Open() { device_.open(FileName); }
    void Close() { device_.close(); }
    void Play() { device_.play(); }
    void Pause() { device_.pause(); }
    void Stop() { device_.stop(); }
    void Eject() { device_.eject(); }
    std::int64_t Position() const { return device_.position(); }
    void SetPosition(std::int64_t ms) { device_.setPosition(ms); }
    std::int64_t Length() const { return device_.length(); }
    TMPModes Mode() const { return device_.mode(); }
    bool OutputLost() const { return device_.outputLost(); }
    std::uint64_t OutputLosses() const { return device_.outputLosses(); }
    void SetOnEvent(std::function<void(platform::MediaEvent)> sink) {
        device_.setEventSink(std::move(sink));
    }
    void Cue(const std::string& fileName) { device_.cue(fileName); }
    std::string OpenFile() const { return device_.openFile(); }

private:
    platform::MediaDevice& device_;
};

} // namespace zelk
