#pragma once
#include <string>

namespace zelk::platform {

// The keyboard's own names of keys.
class KeyboardNames {
public:
    virtual ~KeyboardNames() = default;
    // The name of a virtual-key code, or the empty text when there is none.
    virtual std::string keyName(int virtualKey) const = 0;
};

} // namespace zelk::platform
