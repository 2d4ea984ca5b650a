#pragma once
#include "app/TrayHandlers.h"

namespace zelk {

class TPlor;

// Hides the program into the main window's tray icon and brings it back, and
// runs the icon's double-click action.
class TrayHiding final : public TrayHandlers {
public:
    explicit TrayHiding(TPlor& plor) : plor_(plor) {}

    void HideToTray() override;
    void Minimize() override;
    void Restore() override;
    void ApplyTaskbarOption() override;
    void IconDoubleClicked() override;

private:
    TPlor& plor_;
};

} // namespace zelk
