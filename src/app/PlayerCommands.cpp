/*
 * Passes requests on to the main window, mostly as clicks on its own controls, so their wired
 * handlers run.
 */
#include "app/PlayerCommands.h"

#include "app/Globals.h"
#include "app/Unit1.h"

namespace zelk {

PlayerCommands& Player() {
    // Plor must be set by now.
    return *Plor;
}

void TPlor::StopPlaying() {
    BStop.Click();
}

void TPlor::NextTrack() {
    BNext.Click();
}

void TPlor::PreviousTrack() {
    BBack.Click();
}

void TPlor::VolumeStep(bool up, int step) {
    if (up)
        VolumeStepUp(step);
    else
        VolumeStepDown(step);
}

void TPlor::RestoreWindow() {
    B6->Click();
}

} // namespace zelk
