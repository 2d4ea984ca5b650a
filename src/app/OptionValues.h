#pragma once
#include "app/EndOfList.h"

namespace zelk {

// The settings the windows act on, read from the options dialog's controls at
// each call: the controls stay the one place that holds them.
namespace option_values {

// The seek length in seconds ("Перемотка").
int SeekSeconds();
// The volume step of the hot keys and the wheel.
int VolumeStep();
// What the player does when the list ends.
EndOfList EndOfListChoice();
// Whether Stop saves the track and its position ("Сохранять последнею позичию трека").
bool KeepsTrackPosition();

} // namespace option_values

} // namespace zelk
