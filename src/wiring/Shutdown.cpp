#include "wiring/Shutdown.h"

#include "app/Globals.h"
#include "app/Unit1.h"
#include "core/StoredValues.h"
#include "core/VolumeScale.h"
#include "options/Unit3.h"
#include "platform/MediaDevice.h"
#include "playlist/Unit2.h"
#include "shell/Unit4.h"
#include "toolkit/IniFile.h"

namespace zelk {

namespace {

enum class KeySet { Close, SessionEnd };

void writeMainWindowKeys(TPlor& w, KeySet set) {
    TIniFile ini(w.App().Files(), w.Paths.ini);
    w.storedValues().write(ini, set == KeySet::Close ? core::MainWindowKeys()
                                                     : core::MainWindowSessionEndKeys());
    ini.UpdateFile();
}

} // namespace

void Shutdown::ExitExecute() {
    // Each step reports its own failure: a settings file that cannot be
    // written must not keep the player from ending.
    // The windows write the same settings file one after another: one box
    // for its failure, not one per window.
    auto& app = plor_.App();
    app.EachErrorOnce(true);
    app.Dispatch([this] {
        auto mode = plor_.Media.Mode();
        if (mode == TMPModes::Playing || mode == TMPModes::Paused) plor_.BStop.Click();
    });
    app.Dispatch([] { PlayList->Close(); });
    app.Dispatch([] { Options->Close(); });
    app.Dispatch([] { Info->Close(); });
    plor_.Close();
    // Called off (the confirmation's Cancel): the next failure is news again.
    if (!ending_) app.EachErrorOnce(false);
}

void Shutdown::ExitAgreed() {
    exitConfirmed_ = true;
    plor_.BExit.Click();
    exitConfirmed_ = false;
}

void Shutdown::FormCloseQuery(bool& canClose) {
    // The end is under way (the session ends), or a box already asks.
    if (ending_ || confirmingClose_) {
        canClose = false;
        return;
    }
    if (!Options->ExitWindow.Checked()) return;
    if (exitConfirmed_) {
        exitConfirmed_ = false;
        return;
    }
    confirmingClose_ = true;
    const auto answer =
        plor_.App().MessageBox("Вы уверены, что хотите выйти?", "Confirm",
                               platform::MsgButtons::OKCancel, platform::MsgIcon::Question);
    confirmingClose_ = false;
    // The session may have ended while the box was open.
    if (answer != platform::MsgResult::OK || ending_) canClose = false;
}

// Each step reports its own failure and the next one still runs: a read-only
// settings folder must neither lose the play list nor keep the player open.
void Shutdown::FormClose(TCloseAction&) {
    if (ending_) return;
    ending_ = true;
    auto& app = plor_.App();
    // Through the windows' last writes at their destruction as well.
    app.EachErrorOnce(true);
    plor_.UnregisterHotKeys();
    app.Dispatch([this] {
        // A paused track is left as it is.
        if (plor_.Media.Mode() == TMPModes::Playing) plor_.BStop.Click();
    });
    app.Dispatch([this] { writeMainWindowKeys(plor_, KeySet::Close); });
    app.Dispatch([] { PlayList->WriteQuickSave(); });
    app.Platform().output.setLevel(FullOutputLevel);
}

// Nobody is there to click: what cannot be written is told, never asked
// about, and the program ends whatever failed.
void Shutdown::SessionEnding() {
    auto& app = plor_.App();
    app.Unattended();
    app.EachErrorOnce(true);
    if (ending_) {
        // An exit already under way, perhaps with its box open: it ends now.
        app.Terminate();
        return;
    }
    ending_ = true;
    app.Dispatch([this] {
        if (plor_.Media.Mode() == TMPModes::Playing) plor_.BStop.Click();
    });
    app.Dispatch([] { PlayList->Close(); });
    plor_.UnregisterHotKeys();
    app.Platform().output.setLevel(FullOutputLevel);
    app.Dispatch([this] { writeMainWindowKeys(plor_, KeySet::SessionEnd); });
    app.Dispatch([] { PlayList->WriteQuickSave(); });
    app.Terminate();
}

} // namespace zelk
