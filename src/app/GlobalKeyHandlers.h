#pragma once

namespace zelk {

// The system-wide keys: held from the deferred start-up to the end, and run by
// their id when one is pressed.
class GlobalKeyHandlers {
public:
    virtual ~GlobalKeyHandlers() = default;
    virtual void RegisterKeys() = 0;
    virtual void UnregisterKeys() = 0;
    virtual void RunKey(int hotKeyId) = 0;
};

} // namespace zelk
