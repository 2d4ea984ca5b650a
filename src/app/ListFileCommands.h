#pragma once

namespace zelk {

// Opening and saving a list file from the main window's menus.
class ListFileCommands {
public:
    virtual ~ListFileCommands() = default;
    virtual void OpenList() = 0;
    virtual void SaveList() = 0;
};

} // namespace zelk
