#pragma once
#include "app/WindowCommands.h"

namespace zelk {

// The main window's buttons and menu items that show or hide the options and
// the play list. They need nothing of the main window itself.
class WindowToggles final : public WindowCommands {
public:
    void ToggleOptions() override;
    void TogglePlayList() override;
};

} // namespace zelk
