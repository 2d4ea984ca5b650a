/*
 * Answers the player's questions about its options straight from the dialog's live controls,
 * keeping no copy: a change shows at the next call, even before it is written, and Options must
 * already point to a dialog.
 */
#include "app/OptionValues.h"

#include "app/Globals.h"
#include "options/Unit3.h"

namespace zelk::option_values {

int SeekSeconds() {
    return Options->Rewind.Value();
}

int VolumeStep() {
    return Options->SoundValue.Progress();
}

EndOfList EndOfListChoice() {
    return static_cast<EndOfList>(Options->Radio.ItemIndex());
}

void SetEndOfListChoice(EndOfList choice) {
    Options->Radio.SetItemIndex(ItemOf(choice));
}

bool KeepsTrackPosition() {
    return Options->TrackPosStart.Checked();
}

bool PlaysOpenedList() {
    return Options->StartOpenCh.Checked();
}

bool StopsForOpenedList() {
    return Options->StopOpenCh.Checked();
}

bool KeepsListAttached() {
    return Options->AttachPL.Checked();
}

bool LoadsLastList() {
    return Options->LoadPL.Checked();
}

} // namespace zelk::option_values
