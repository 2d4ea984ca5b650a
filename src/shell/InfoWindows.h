#pragma once
#include "app/InfoWindowHandlers.h"

namespace zelk {

// Opens the track properties window and the about box for the menus of the
// main and play-list windows.
class InfoWindows final : public InfoWindowHandlers {
public:
    void ShowTrackProperties() override;
    void ShowAbout() override;
};

} // namespace zelk
