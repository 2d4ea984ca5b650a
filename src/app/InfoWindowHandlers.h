#pragma once

namespace zelk {

// The track properties window and the about box, as the menus open them.
class InfoWindowHandlers {
public:
    virtual ~InfoWindowHandlers() = default;
    virtual void ShowTrackProperties() = 0;
    virtual void ShowAbout() = 0;
};

} // namespace zelk
