// Through the main window's option source, which the options dialog's folder
// provides: nothing here links against that folder.
#include "app/OptionValues.h"

#include "app/Globals.h"
#include "app/OptionSource.h"
#include "app/Unit1.h"

namespace zelk::option_values {

int SeekSeconds() {
    return Plor->ChosenOptions().SeekSeconds();
}

int VolumeStep() {
    return Plor->ChosenOptions().VolumeStep();
}

EndOfList EndOfListChoice() {
    return Plor->ChosenOptions().EndOfListChoice();
}

void SetEndOfListChoice(EndOfList choice) {
    Plor->ChosenOptions().SetEndOfListChoice(choice);
}

bool KeepsTrackPosition() {
    return Plor->ChosenOptions().KeepsTrackPosition();
}

bool PlaysOpenedList() {
    return Plor->ChosenOptions().PlaysOpenedList();
}

bool StopsForOpenedList() {
    return Plor->ChosenOptions().StopsForOpenedList();
}

bool KeepsListAttached() {
    return Plor->ChosenOptions().KeepsListAttached();
}

bool LoadsLastList() {
    return Plor->ChosenOptions().LoadsLastList();
}

} // namespace zelk::option_values
