#include <array>

#include "app/Globals.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "options/Unit3.h"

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

void turnWheel(TPlor& p, bool up) {
    const int mode = Options->ScrollKey.ItemIndex();
    if (mode < 0 || mode >= static_cast<int>(kWheelModes.size())) return;
    kWheelModes[static_cast<std::size_t>(mode)](p, up != Options->BackScroll.Checked());
}

} // namespace

// Neither marks the event handled.
void TPlor::FormMouseWheelUp(TShiftState, bool&) {
    turnWheel(*this, true);
}

void TPlor::FormMouseWheelDown(TShiftState, bool&) {
    turnWheel(*this, false);
}

} // namespace zelk
