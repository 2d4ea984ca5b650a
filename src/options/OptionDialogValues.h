#pragma once
#include "app/OptionSource.h"

namespace zelk {

// The settings the windows act on, read from the options dialog's controls at
// each call: the controls stay the one place that holds them.
class OptionDialogValues final : public OptionSource {
public:
    int SeekSeconds() override;
    int VolumeStep() override;
    EndOfList EndOfListChoice() override;
    void SetEndOfListChoice(EndOfList choice) override;
    bool KeepsTrackPosition() override;
    bool PlaysOpenedList() override;
    bool StopsForOpenedList() override;
    bool KeepsListAttached() override;
    bool LoadsLastList() override;
};

} // namespace zelk
