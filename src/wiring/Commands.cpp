#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "shell/Unit4.h"

namespace zelk {

void TPlor::OptionsBExecute() {
    if (Options->Visible())
        Options->Hide();
    else
        Options->Show();
}

void TPlor::PlayListBExecute() {
    if (PlayList->Visible())
        PlayList->Hide();
    else
        PlayList->Show();
    // Also when the window was just hidden.
    if (Options->AttachPL.Checked()) PlayList->AttachPlayList();
}

void TPlor::ExitExecute() {
    // Each step reports its own failure: a settings file that cannot be
    // written must not keep the player from ending.
    // The windows write the same settings file one after another: one box
    // for its failure, not one per window.
    auto& app = App();
    app.EachErrorOnce(true);
    app.Dispatch([this] {
        auto mode = Media.Mode();
        if (mode == TMPModes::Playing || mode == TMPModes::Paused) BStop.Click();
    });
    app.Dispatch([] { PlayList->Close(); });
    app.Dispatch([] { Options->Close(); });
    app.Dispatch([] { Info->Close(); });
    Close();
    // Called off (the confirmation's Cancel): the next failure is news again.
    if (!ending_) app.EachErrorOnce(false);
}

} // namespace zelk
