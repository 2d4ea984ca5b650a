#pragma once
#include <cstdint>

namespace zelk {

// The position bar, the time display and the seeks in the track open.
class PositionHandlers {
public:
    virtual ~PositionHandlers() = default;
    virtual void FollowPosition() = 0;
    virtual void ShowTime() = 0;
    virtual void PositionBarClicked() = 0;
    virtual void SeekStep(bool forward) = 0;
    virtual void SeekBy(std::int64_t deltaMs) = 0;
    virtual void SeekTo(std::int64_t positionMs) = 0;
};

} // namespace zelk
