#pragma once
#include "core/EndOfList.h"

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
// As the user's choice, so the dialog's own reaction to it runs.
void SetEndOfListChoice(EndOfList choice);
// Whether Stop saves the track and its position ("Сохранять последнею позичию трека").
bool KeepsTrackPosition();
// Opening a list starts its first track ("Начинать воспроизведение").
bool PlaysOpenedList();
// Opening a list stops the playing track ("Останавливать воспроизведение").
bool StopsForOpenedList();
// The list stays under the main window ("Прикрепить список к плееру").
bool KeepsListAttached();
// The last list is loaded at start ("Загружать список треков автоматически").
bool LoadsLastList();

} // namespace option_values

} // namespace zelk
