#pragma once
#include "platform/KeyNames.h"

namespace zelk::qt {

// Key names as the keyboard's own text for them; the pad's operators as
// "Num *", "Num +", "Num -".
class QtKeyNames : public platform::KeyNames {
public:
    std::string keyName(int virtualKey) const override;
};

} // namespace zelk::qt
