#pragma once
#include <cstdint>

#include "app/PositionHandlers.h"

namespace zelk {

class TPlor;

// The main window's position bar and time display following the device, and
// the seeks: a click on the bar, a step, a move by or to a time.
class TrackPosition final : public PositionHandlers {
public:
    explicit TrackPosition(TPlor& plor) : plor_(plor) {}

    void FollowPosition() override;
    void ShowTime() override;
    void PositionBarClicked() override;
    void SeekStep(bool forward) override;
    void SeekBy(std::int64_t deltaMs) override;
    void SeekTo(std::int64_t positionMs) override;

private:
    TPlor& plor_;
};

} // namespace zelk
