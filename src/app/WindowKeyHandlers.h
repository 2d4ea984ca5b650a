#pragma once

namespace zelk {

// The window keys: the main window's key down and key up, and the play list's
// key up, whose bindings live with them.
class WindowKeyHandlers {
public:
    virtual ~WindowKeyHandlers() = default;
    // Runs again for each automatic repeat while the key is held.
    virtual void MainKeyDown(int& key) = 0;
    virtual void MainKeyUp(int& key) = 0;
    virtual void ListKeyUp(int& key) = 0;
};

} // namespace zelk
