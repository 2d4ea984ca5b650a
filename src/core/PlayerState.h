#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EndOfList.h"

namespace zelk::core {

// What a client outside the windows sees of the playback: stopped covers "nothing open".
enum class PlayStatus : std::uint8_t { Stopped, Playing, Paused };

struct PlayerSnapshot {
    PlayStatus status = PlayStatus::Stopped;
    // The device has a file open (it may stand stopped).
    bool open = false;
    // A track is open and the position bar follows it.
    bool loaded = false;
    int row = -1; // the current row, -1 for none
    int rows = 0;
    std::string file;
    std::int64_t lengthMs = 0;
    int volume = 0; // on the player's scale, 0 to FullVolume
    EndOfList policy = EndOfList::Nothing;
    bool operator==(const PlayerSnapshot&) const = default;
};

// The player's state as the main window keeps it, for those that must not read the window
// (the media-player bus). Each setter that changes something tells the watchers at once.
class PlayerState {
public:
    using Watcher = std::function<void()>;
    // Held by the watcher: the state tells it while it lives, whichever goes first.
    using Watch = std::shared_ptr<Watcher>;

    const PlayerSnapshot& Now() const { return now_; }

    void SetTransport(PlayStatus status, bool open, bool loaded);
    void SetTrack(std::string file, std::int64_t lengthMs);
    void SetRows(int row, int rows);
    void SetVolume(int volume);
    void SetPolicy(EndOfList policy);

    // The position is the device's, read when asked: it moves without an event.
    void SetPositionSource(std::function<std::int64_t()> source) { position_ = std::move(source); }
    // 0 while no file is open.
    std::int64_t PositionMs() const;

    [[nodiscard]] Watch Observe(Watcher watcher);

private:
    void changed();
    PlayerSnapshot now_;
    std::function<std::int64_t()> position_;
    std::vector<std::weak_ptr<Watcher>> watchers_;
};

} // namespace zelk::core
