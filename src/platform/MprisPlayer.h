#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace zelk::platform {

// What the media-player bus interface sees of the player and may ask of it.
// Plain C++, so that the player's side needs no Qt.
enum class MprisStatus { Stopped, Playing, Paused };

struct MprisState {
    MprisStatus status = MprisStatus::Stopped;
    // The loaded track; an empty id when there is none.
    std::string trackId;
    std::string title; // the tag's, else the file name without its extension
    std::string artist;
    std::string album;
    int trackNumber = 0; // 0: not known
    std::string url;
    std::int64_t lengthUs = 0;
    double volume = 0; // 0.0 to 1.0
    bool loopPlaylist = false;
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canPlay = false;
    bool canPause = false;
    bool canSeek = false;
    bool operator==(const MprisState&) const = default;
};

class MprisPlayer {
public:
    virtual ~MprisPlayer() = default;
    virtual MprisState state() const = 0;
    virtual std::int64_t positionUs() const = 0;

    virtual void playPause() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    virtual void seek(std::int64_t offsetUs) = 0;
    virtual void setPosition(std::int64_t positionUs) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setLoopPlaylist(bool on) = 0;
    virtual void raise() = 0;
    virtual void quit() = 0;

    // The handler runs after anything may have changed (never while idle).
    virtual void onChanged(std::function<void()> handler) = 0;
};

} // namespace zelk::platform
