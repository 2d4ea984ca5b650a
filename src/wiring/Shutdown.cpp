#include "app/Globals.h"
#include "app/Unit1.h"
#include "core/StoredValues.h"
#include "core/VolumeScale.h"
#include "options/Unit3.h"
#include "platform/MediaDevice.h"
#include "playlist/Unit2.h"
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

void TPlor::FormCloseQuery(bool& canClose) {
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
        App().MessageBox("Вы уверены, что хотите выйти?", "Confirm", platform::MsgButtons::OKCancel,
                         platform::MsgIcon::Question);
    confirmingClose_ = false;
    // The session may have ended while the box was open.
    if (answer != platform::MsgResult::OK || ending_) canClose = false;
}

// Each step reports its own failure and the next one still runs: a read-only
// settings folder must neither lose the play list nor keep the player open.
void TPlor::FormClose(TCloseAction&) {
    if (ending_) return;
    ending_ = true;
    auto& app = App();
    // Through the windows' last writes at their destruction as well.
    app.EachErrorOnce(true);
    UnregisterHotKeys();
    app.Dispatch([this] {
        // A paused track is left as it is.
        if (Media.Mode() == TMPModes::Playing) BStop.Click();
    });
    app.Dispatch([this] { writeMainWindowKeys(*this, KeySet::Close); });
    app.Dispatch([] { PlayList->WriteQuickSave(); });
    app.Platform().output.setLevel(FullOutputLevel);
}

// Nobody is there to click: what cannot be written is told, never asked
// about, and the program ends whatever failed.
void TPlor::SessionEnding() {
    auto& app = App();
    app.Unattended();
    app.EachErrorOnce(true);
    if (ending_) {
        // An exit already under way, perhaps with its box open: it ends now.
        app.Terminate();
        return;
    }
    ending_ = true;
    app.Dispatch([this] {
        if (Media.Mode() == TMPModes::Playing) BStop.Click();
    });
    app.Dispatch([] { PlayList->Close(); });
    UnregisterHotKeys();
    app.Platform().output.setLevel(FullOutputLevel);
    app.Dispatch([this] { writeMainWindowKeys(*this, KeySet::SessionEnd); });
    app.Dispatch([] { PlayList->WriteQuickSave(); });
    app.Terminate();
}

} // namespace zelk
