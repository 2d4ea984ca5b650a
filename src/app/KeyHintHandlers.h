#pragma once

namespace zelk {

// The key names in the hints and menu captions of the windows.
class KeyHintHandlers {
public:
    virtual ~KeyHintHandlers() = default;
    virtual void ShowKeyNames() = 0;
};

} // namespace zelk
