/*
 * Flips the options and play list windows between shown and hidden, asking each window for its
 * current visibility instead of keeping a flag.
 */
#include "wiring/WindowToggles.h"

#include "app/Globals.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"

namespace zelk {

void WindowToggles::ToggleOptions() {
    if (Options->Visible())
        Options->Hide();
    else
        Options->Show();
}

void WindowToggles::TogglePlayList() {
    if (PlayList->Visible())
        PlayList->Hide();
    else
        PlayList->Show();
    // Also when the window was just hidden.
    if (Options->AttachPL.Checked()) PlayList->AttachPlayList();
}

} // namespace zelk
