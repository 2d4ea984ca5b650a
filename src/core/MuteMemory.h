#pragma once

namespace zelk::core {

// The volume from before a mute. A remembered 0 counts as not muted: muting a silent player
// mutes it again rather than bringing back 0, as the player always did.
class MuteMemory {
public:
    bool Muted() const { return before_ != 0; }
    // Remembers the volume heard until now.
    void Mute(int volume) { before_ = volume; }
    // The volume to bring back; forgets it.
    int Unmute() {
        const int v = before_;
        before_ = 0;
        return v;
    }
    // 0 while not muted.
    int Remembered() const { return before_; }

private:
    int before_ = 0;
};

} // namespace zelk::core
