#include "shell/MiniPlayerSwitch.h"

#include "app/Globals.h"
#include "app/Unit1.h"
#include "shell/Unit6.h"

namespace zelk {

// The bars are independent: a value is copied only when the windows are switched.
void MiniPlayerSwitch::SwitchToMini() {
    MiniPlayer->SoundPos.SetProgress(plor_.SoundPos.Progress());
    plor_.Hide();
    MiniPlayer->Show();
    MiniPlayer->BringToFront();
}

} // namespace zelk
