#pragma once

namespace zelk {

// The main window's commands that show or hide a secondary window.
class WindowCommands {
public:
    virtual ~WindowCommands() = default;
    virtual void ToggleOptions() = 0;
    virtual void TogglePlayList() = 0;
};

} // namespace zelk
