// The main window's tray icon: hiding the program into it, restoring it, and
// the icon's double click.
#include <array>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "platform/Desktop.h"
#include "playlist/Unit2.h"
#include "shell/Unit4.h"
#include "shell/Unit6.h"

namespace zelk {
namespace {

// The double-click actions by the item index of the option "Двойной клик в
// трее". Transport and exit go through the buttons, so they act exactly as
// those do.
using TrayAction = void (*)(TPlor&);
constexpr std::array<TrayAction, 8> kTrayActions = {
    [](TPlor&) {}, // "Нечего"
    [](TPlor& p) { p.TrayRestore(); },
    [](TPlor& p) { p.PlayPause(PlayPauseExtra::None); },
    [](TPlor& p) { p.NextTrack(); },
    [](TPlor& p) { p.PreviousTrack(); },
    [](TPlor& p) { p.StopPlaying(); },
    [](TPlor& p) { p.MuteToggle(); },
    [](TPlor& p) { p.BExit.Click(); },
};

} // namespace

void TPlor::HideExecute() {
    // Their close handlers store their settings; one that fails must not
    // keep the player from hiding.
    auto& app = App();
    app.Dispatch([] { Info->Close(); });
    app.Dispatch([] { Options->Close(); });
    app.Dispatch([] { PlayList->Close(); });
    TrayMinimize();
}

void TPlor::TrayMinimize() {
    auto& desktop = App().Platform().desktop;
    // With no tray to come back from (asked now: one may have come or gone),
    // the taskbar keeps the player.
    if (!desktop.trayHostPresent()) {
        App().Minimize(Application::MinimizeTo::Taskbar);
        desktop.setSkipTaskbar(false);
        return;
    }
    App().Minimize();
    desktop.setSkipTaskbar(true);
}

void TPlor::TrayRestore() {
    auto& app = App();
    app.Restore();
    app.Platform().desktop.setSkipTaskbar(false);
    // The main window (or the mini player standing in for it) last, so that
    // it ends up in front and active.
    TForm* front = nullptr;
    for (const auto& form : app.Forms()) {
        if (!form->Showing()) continue;
        if (form.get() == this || form.get() == static_cast<TForm*>(MiniPlayer))
            front = form.get();
        else
            form->BringToFront();
    }
    if (front) front->BringToFront();
    TrayRestoreApp();
}

void TPlor::TrayRestoreApp() {
    App().Platform().desktop.setSkipTaskbar(Options->IPanel.Checked());
}

void TPlor::B6Click() {
    TrayRestore();
}

void TPlor::TrayLButtonDblClick() {
    const int index = Options->TrayClick.ItemIndex();
    // Row 0, "Нечего", is the do-nothing action; -1 (none chosen) does nothing too.
    if (index < 0 || index >= static_cast<int>(kTrayActions.size())) return;
    kTrayActions[static_cast<std::size_t>(index)](*this);
}

} // namespace zelk
