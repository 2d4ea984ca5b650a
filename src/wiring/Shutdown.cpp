#include <initializer_list>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "platform/MediaDevice.h"
#include "playlist/Unit2.h"
#include "toolkit/IniFile.h"

namespace zelk {

namespace {

// Both channels at 65350, whatever the volume bar shows.
constexpr std::uint32_t kFullOutputLevel = 0xFF46FF46;

enum class KeySet { Close, SessionEnd };

// The main window's keys in the order it reads them. The session end leaves
// out the rounded-corner flag, the alarm hint and the visibility.
void writeMainWindowKeys(TPlor& w, KeySet set) {
    const bool all = set == KeySet::Close;
    TIniFile ini(w.App().Files(), w.Paths.ini);
    ini.WriteInteger("Plor", "Top", w.Top());
    ini.WriteInteger("Plor", "Left", w.Left());
    ini.WriteInteger("SoundPos", "Progress", w.SoundPos.Progress());
    ini.WriteInteger("Plor", "FormStyle", w.FormStyle() == TFormStyle::StayOnTop ? 3 : 0);
    ini.WriteBool("Loadd", "Checked", w.Loadd.Checked());
    if (all) ini.WriteBool("CornerCh", "Checked", w.CornerCh.Checked());
    ini.WriteInteger("TrackName", "Font", w.TrackName.Font().color);
    ini.WriteInteger("TrackTime", "Font", w.TrackTime.Font().color);
    ini.WriteInteger("BB3", "ImageIndex", w.BB3->ImageIndex());
    ini.WriteInteger("AA15", "ImageIndex", w.AA15->ImageIndex());
    for (TControl* c : std::initializer_list<TControl*>{
             &w.BPlay, &w.BPause, &w.BNext, &w.BBack, &w.BStop, &w.BPlayList, &w.BOptions, &w.BExit,
             &w.BHide, &w.BHelp, &w.Ring, &w.SoundPos})
        ini.WriteBool(c->Name(), "ShowHint", c->ShowHint());
    ini.WriteBool("Ring", "Visible", w.Ring.Visible());
    ini.WriteBool("Sleep", "Enabled", w.Sleep.Enabled());
    if (all) {
        ini.WriteString("Ring", "Hint", w.Ring.Hint());
        ini.WriteBool("Plor", "Visible", w.Visible());
    }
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
    app.Platform().output.setLevel(kFullOutputLevel);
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
    app.Platform().output.setLevel(kFullOutputLevel);
    app.Dispatch([this] { writeMainWindowKeys(*this, KeySet::SessionEnd); });
    app.Dispatch([] { PlayList->WriteQuickSave(); });
    app.Terminate();
}

} // namespace zelk
