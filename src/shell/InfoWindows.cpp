/*
 * Forwards both commands to the global windows InfoTrack and Info, which must already exist.
 */
#include "shell/InfoWindows.h"

#include "app/Globals.h"
#include "shell/Unit4.h"
#include "shell/Unit5.h"

namespace zelk {

void InfoWindows::ShowTrackProperties() {
    InfoTrack->ShowTrackProperties();
}

void InfoWindows::ShowAbout() {
    Info->Show();
}

} // namespace zelk
