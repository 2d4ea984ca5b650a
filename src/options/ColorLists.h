#pragma once
#include <vector>

#include "toolkit/Choices.h"

namespace zelk {

// The entries of the colour lists "Цвет бегущей строки" and "Цвет таймера":
// "Default", 16 basic colours, 25 system colours and "Custom".
std::vector<TColorEntry> TextColorEntries();
inline constexpr int CustomColorItem = 42;

// The colour a list stands for: its selected entry, silver with nothing selected.
TColor ListColor(const TColorComboBox& list);

} // namespace zelk
