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

bool KeepsTrackPosition() {
    return Options->TrackPosStart.Checked();
}

} // namespace zelk::option_values
