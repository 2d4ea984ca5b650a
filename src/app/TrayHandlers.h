#pragma once

namespace zelk {

// Hiding the program into the tray icon and bringing it back, and the icon's double click.
class TrayHandlers {
public:
    virtual ~TrayHandlers() = default;
    // Closes the secondary windows, then minimises as below.
    virtual void HideToTray() = 0;
    // Into the tray, or onto the taskbar when no tray host is there.
    virtual void Minimize() = 0;
    // Every shown window back, the main one (or the mini player) in front.
    virtual void Restore() = 0;
    // The taskbar entry as the dialog's IPanel box says.
    virtual void ApplyTaskbarOption() = 0;
    // The action chosen in the dialog's TrayClick list.
    virtual void IconDoubleClicked() = 0;
};

} // namespace zelk
