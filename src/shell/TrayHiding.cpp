// The main window's tray icon: hiding the program into it, restoring it, and
// the icon's double click.
#include "shell/TrayHiding.h"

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

void TrayHiding::HideToTray() {
    // Their close handlers store their settings; one that fails must not
    // keep the player from hiding.
    auto& app = plor_.App();
    app.Dispatch([] { Info->Close(); });
    app.Dispatch([] { Options->Close(); });
    app.Dispatch([] { PlayList->Close(); });
    Minimize();
}

void TrayHiding::Minimize() {
    auto& desktop = plor_.App().Platform().desktop;
    // With no tray to come back from (asked now: one may have come or gone),
    // the taskbar keeps the player.
    if (!desktop.trayHostPresent()) {
        plor_.App().Minimize(Application::MinimizeTo::Taskbar);
        desktop.setSkipTaskbar(false);
        return;
    }
    plor_.App().Minimize();
    desktop.setSkipTaskbar(true);
}

void TrayHiding::Restore() {
    auto& app = plor_.App();
    app.Restore();
    app.Platform().desktop.setSkipTaskbar(false);
    // The main window (or the mini player standing in for it) last, so that
    // it ends up in front and active.
    TForm* front = nullptr;
    for (const auto& form : app.Forms()) {
        if (!form->Showing()) continue;
        if (form.get() == static_cast<TForm*>(&plor_) ||
            form.get() == static_cast<TForm*>(MiniPlayer))
            front = form.get();
        else
            form->BringToFront();
    }
    if (front) front->BringToFront();
    ApplyTaskbarOption();
}

void TrayHiding::ApplyTaskbarOption() {
    plor_.App().Platform().desktop.setSkipTaskbar(Options->IPanel.Checked());
}

void TrayHiding::IconDoubleClicked() {
    const int index = Options->TrayClick.ItemIndex();
    // Row 0, "Нечего", is the do-nothing action; -1 (none chosen) does nothing too.
    if (index < 0 || index >= static_cast<int>(kTrayActions.size())) return;
    kTrayActions[static_cast<std::size_t>(index)](plor_);
}

} // namespace zelk
