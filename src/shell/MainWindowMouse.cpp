#include "shell/MainWindowMouse.h"

#include <array>

#include "app/Globals.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"

namespace zelk {

namespace {

// What a wheel notch over the main window does, by the item of ScrollKey;
// forward is wheel up, or wheel down with BackScroll on.
using WheelMode = void (*)(TPlor&, bool forward);

constexpr std::array<WheelMode, 2> kWheelModes = {
    // "Громкость": the main bar by the volume step.
    [](TPlor& p, bool forward) { p.VolumeStep(forward, option_values::VolumeStep()); },
    // "Перемотка": the dialog's seek step.
    [](TPlor& p, bool forward) { p.SeekStep(forward); },
};

} // namespace

void MainWindowMouse::WheelTurned(bool up) {
    const int mode = Options->ScrollKey.ItemIndex();
    if (mode < 0 || mode >= static_cast<int>(kWheelModes.size())) return;
    kWheelModes[static_cast<std::size_t>(mode)](plor_, up != Options->BackScroll.Checked());
}

void MainWindowMouse::CaptionPressed(TMouseButton button) {
    if (button != TMouseButton::Left) return;
    // Returns once the button is up, so the list goes right under the window's new place.
    plor_.StartSystemMove();
    if (Options->AttachPL.Checked()) PlayList->AttachPlayList();
}

} // namespace zelk
