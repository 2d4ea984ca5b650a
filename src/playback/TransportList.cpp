/*
 * Moves along the play list by setting the selection and then calling BPlayClick, in that order,
 * so the click finds the new row selected. Moves past either end do nothing.
 */
#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "core/EndOfList.h"

namespace zelk {

void TPlor::NextExecute() {
    auto& list = TrackList().Tracks();
    const int i = list.ItemIndex();
    // With three rows, row 2 fails 2 < 2 and stays; an empty list with index -1 fails -1 < -1.
    if (i < list.Items.Count() - 1) {
        list.SetItemIndex(i + 1);
        BPlayClick();
    }
}

void TPlor::BackExecute() {
    auto& list = TrackList().Tracks();
    const int i = list.ItemIndex();
    // Row 0 and no selection (-1) both stay put.
    if (i > 0) {
        list.SetItemIndex(i - 1);
        BPlayClick();
    }
}

void TPlor::TrackBackExecute() {
    if (Media.Mode() == TMPModes::Playing) BPlayClick();
}

void TPlor::RepitListExecute() {
    auto& list = TrackList().Tracks();
    if (list.Items.Count() == 0) return;
    // Runs while the old row is still selected.
    StopExecute();
    list.SetItemIndex(0);
    BPlayClick();
}

void TPlor::RepitExecute() {
    // The dialog's own reaction to the change sets the same pictures.
    const bool repeating = option_values::EndOfListChoice() == EndOfList::Repeat;
    // Any choice other than Repeat becomes Repeat; switching off gives Nothing, not the choice
    // held before.
    option_values::SetEndOfListChoice(repeating ? EndOfList::Nothing : EndOfList::Repeat);
    AA15->SetImageIndex(repeating ? 63 : 44);
    BB3->SetImageIndex(repeating ? 63 : 44);
    TrackList().CommandItem(ListCommand::RepeatList).SetImageIndex(repeating ? 44 : 43);
}

void TPlor::RandTrackExecute() {
    Close();
}

void TPlor::BEcjectClick() {
    TrackList().CommandItem(ListCommand::AddTracks).Click();
}

} // namespace zelk
