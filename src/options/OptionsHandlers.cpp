#include <ctime>
#include <initializer_list>

#include "app/Globals.h"
#include "app/ListWindow.h"
#include "app/Unit1.h"
#include "core/EndOfList.h"
#include "options/Unit3.h"
#include "platform/Desktop.h"
#include "platform/ShellIntegration.h"
#include "toolkit/DateTime.h"

namespace zelk {

void TOptions::AddRegClick() {
    auto& platform = App().Platform();
    if (!platform.shell) return;
    // The start-up entry is best effort: a failure changes nothing and says nothing.
    try {
        platform.shell->setAutostart(AddReg.Checked(), platform.exePath);
    } catch (...) {
    }
}

void TOptions::LoadPLClick() {
    if (LoadPL.Checked()) {
        Plor->Loadd.SetChecked(true);
        AutoPlay.SetEnabled(true);
        TrackNum.SetEnabled(true);
        return;
    }
    Plor->Loadd.SetChecked(false);
    AutoPlay.SetEnabled(false);
    // Cleared as well as disabled, since its state is written with the settings even while greyed.
    AutoPlay.SetChecked(false);
    // Its handler clears and disables TrackPosStart in turn.
    TrackNum.SetChecked(false);
    TrackNum.SetEnabled(false);
}

void TOptions::TrackNumClick() {
    if (TrackNum.Checked()) {
        TrackPosStart.SetEnabled(true);
        return;
    }
    TrackPosStart.SetChecked(false);
    TrackPosStart.SetEnabled(false);
}

void TOptions::RadioClick() {
    Plor->State.SetPolicy(static_cast<EndOfList>(Radio.ItemIndex()));
    const bool repeat = Radio.ItemIndex() == ItemOf(EndOfList::Repeat);
    Plor->BB3->SetImageIndex(repeat ? 44 : 63);
    Plor->AA15->SetImageIndex(repeat ? 44 : 63);
    TrackList().CommandItem(ListCommand::RepeatList).SetImageIndex(repeat ? 43 : 44);
}

void TOptions::AttachPLClick() {
    // Only ticking acts here; unticking moves nothing.
    if (AttachPL.Checked()) TrackList().AttachPlayList();
}

void TOptions::IPanelClick() {
    App().Platform().desktop.setSkipTaskbar(IPanel.Checked());
}

void TOptions::HintShowClick() {
    const bool on = HintShow.Checked();
    for (TControl* c : std::initializer_list<TControl*>{
             &Plor->BPlay, &Plor->BPause, &Plor->BNext, &Plor->BBack, &Plor->BStop,
             &Plor->BPlayList, &Plor->BOptions, &Plor->BExit, &Plor->BHide, &Plor->BHelp,
             &Plor->SoundPos, &Plor->Ring, &TrackList().CloseButton()})
        c->SetShowHint(on);
}

void TOptions::StayontopClick() {
    Plor->SetFormStyle(Stayontop.Checked() ? TFormStyle::StayOnTop : TFormStyle::Normal);
}

void TOptions::CornerCh1Click() {
    Plor->CornerCh.SetChecked(CornerCh1.Checked());
}

void TOptions::SoundValueEditChange() {
    // Half of the labelled share of 65350, as the player always had it.
    static constexpr int steps[] = {1633, 3267, 8168};
    const int item = SoundValueEdit.ItemIndex();
    // Choosing the current item again keeps the stored step, so a stored 3268 is not replaced by
    // 3267 for "10%". The range test also covers -1, no selection, which would index outside the
    // table.
    if (item == stepItem_ || item < 0 || item > 2) return;
    stepItem_ = item;
    SoundValue.SetProgress(steps[item]);
}

void TOptions::Timer1Timer() {
    // SleepTimer compares this caption with the alarm time as text, so both must be formatted with
    // ClockFormat; with different formats the two would not match and the timed action would not
    // run.
    Panel2.SetCaption(FormatLongTime(fromLocalTime(std::time(nullptr)), ClockFormat));
}

void TOptions::FormHide() {
    Close();
}

void TOptions::FormClose(TCloseAction&) {
    // A failed write is reported and the dialog still closes.
    App().Dispatch([this] { writeSettings(); });
}

} // namespace zelk
