#pragma once
#include "app/TimedActionHandlers.h"

namespace zelk {

class TPlor;

// The action chosen in "Выполнить по таймеру", run on the main window at the
// alarm time.
class TimedAction final : public TimedActionHandlers {
public:
    explicit TimedAction(TPlor& plor) : plor_(plor) {}
    void SleepTick() override;
    void PowerOff() override;

private:
    TPlor& plor_;
};

} // namespace zelk
