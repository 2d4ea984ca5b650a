#pragma once
#include "platform/PowerOff.h"

namespace zelk::test {

// Counts the power-off requests.
class FakePowerOff : public platform::PowerOff {
public:
    void powerOff() override { ++requests; }
    int requests = 0;
};

} // namespace zelk::test
