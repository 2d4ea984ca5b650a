#pragma once
#include "platform/KeyboardNames.h"

namespace zelk::qt {

// Key names as the keyboard's own text for them; the pad's operators as
// "Num *", "Num +", "Num -".
class QtKeyNames : public platform::KeyboardNames {
public:
    std::string keyName(int virtualKey) const override;
};

} // namespace zelk::qt
