#pragma once

namespace zelk {

// The transport's moves along the play list: next, previous, the track or the
// list from its start, the repeat switch, and the list commands of its buttons.
class ListTransportHandlers {
public:
    virtual ~ListTransportHandlers() = default;
    virtual void Next() = 0;
    virtual void Back() = 0;
    virtual void RestartTrack() = 0;
    virtual void RestartList() = 0;
    virtual void ToggleRepeatList() = 0;
    virtual void RandomTrack() = 0;
    virtual void AddTracks() = 0;
};

} // namespace zelk
