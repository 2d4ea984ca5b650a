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
    void Open();
    void Close();
    void Play();
    void Pause();
    void Stop();
    void Eject();
    // Runs after each command (these, and SetPosition), also when it failed: the mode,
    // the file or the length may have changed.
    std::function<void()> OnCommandDone;
    std::int64_t Position() const { return device_.position(); }
    // The device stands still there until the next play.
    void SetPosition(std::int64_t ms);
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
    template <class Fn> void command(Fn&& fn);
    platform::MediaDevice& device_;
};

} // namespace zelk
