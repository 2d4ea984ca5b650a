#include "options/OptionDialogValues.h"

#include "app/Globals.h"
#include "options/Unit3.h"

namespace zelk {

int OptionDialogValues::SeekSeconds() {
    return Options->Rewind.Value();
}

int OptionDialogValues::VolumeStep() {
    return Options->SoundValue.Progress();
}

EndOfList OptionDialogValues::EndOfListChoice() {
    return static_cast<EndOfList>(Options->Radio.ItemIndex());
}

void OptionDialogValues::SetEndOfListChoice(EndOfList choice) {
    Options->Radio.SetItemIndex(ItemOf(choice));
}

bool OptionDialogValues::KeepsTrackPosition() {
    return Options->TrackPosStart.Checked();
}

bool OptionDialogValues::PlaysOpenedList() {
    return Options->StartOpenCh.Checked();
}

bool OptionDialogValues::StopsForOpenedList() {
    return Options->StopOpenCh.Checked();
}

bool OptionDialogValues::KeepsListAttached() {
    return Options->AttachPL.Checked();
}

bool OptionDialogValues::LoadsLastList() {
    return Options->LoadPL.Checked();
}

} // namespace zelk
