/*
 * Shows or hides the options and play-list windows and ends the program; on exit the main window
 * closes last.
 */
#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "shell/Unit4.h"

namespace zelk {

void TPlor::OptionsBExecute() {
    if (Options->Visible()) Options->Hide();
    else Options->Show();
}

void TPlor::PlayListBExecute() {
    if (PlayList->Visible()) PlayList->Hide();
    else PlayList->Show();
    // Also when the window was just hidden.
    if (Options->AttachPL.Checked()) PlayList->AttachPlayList();
}

void TPlor::ExitExecute() {
    // Read once, before any closing; a device in another mode gets no stop click.
    auto mode = Media.Mode();
    if (mode == TMPModes::Playing || mode == TMPModes::Paused) BStop.Click();
    PlayList->Close();
    Options->Close();
    Info->Close();
    Close();
}

} // namespace zelk
