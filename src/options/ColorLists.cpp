#include "options/ColorLists.h"

#include <cstdint>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "platform/Dialogs.h"

namespace zelk {

namespace {

// A system colour: 0x80 in the top byte, its number in the low byte.
constexpr TColor systemColor(int n) {
    return static_cast<TColor>(0x80000000u + static_cast<std::uint32_t>(n));
}

} // namespace

std::vector<TColorEntry> TextColorEntries() {
    std::vector<TColorEntry> entries{
        {"Default", clSilver}, {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000},
        {"Olive", 0x008080},   {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},
        {"Gray", 0x808080},    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},
        {"Yellow", 0x00FFFF},  {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
        {"White", 0xFFFFFF},
    };
    const char* system[] = {
        "ScrollBar",    "Background",     "ActiveCaption", "InactiveCaption", "Menu",
        "Window",       "WindowFrame",    "MenuText",      "WindowText",      "CaptionText",
        "ActiveBorder", "InactiveBorder", "AppWorkSpace",  "Highlight",       "HighlightText",
        "BtnFace",      "BtnShadow",      "GrayText",      "BtnText",         "InactiveCaptionText",
        "BtnHighlight", "3DDkShadow",     "3DLight",       "InfoText",        "InfoBk"};
    int n = 0;
    for (const char* name : system)
        entries.push_back({name, systemColor(n++)});
    // The custom entry holds no colour until the user picks one.
    entries.push_back({"Custom", clNone});
    return entries;
}

TColor ListColor(const TColorComboBox& list) {
    return list.ItemIndex() < 0 ? clSilver : list.SelectedColor();
}

void TOptions::ColorTClick() {
    Plor->TrackName.SetFontColor(ListColor(ColorT));
}

void TOptions::ColorT2Click() {
    Plor->TrackTime.SetFontColor(ListColor(ColorT2));
}

namespace {

// The custom entry asks the platform's colour chooser, starting from the
// colour the list last held.
bool chooseCustom(Application& app, TColor& chosen, TColor current) {
    TColor start = chosen == clNone ? current : chosen;
    // A system or special colour has no RGB value the chooser could start from.
    if ((static_cast<std::uint32_t>(start) & 0xFF000000u) != 0) start = clSilver;
    auto picked = app.Platform().dialogs.chooseColor(static_cast<std::uint32_t>(start));
    if (!picked) return false;
    chosen = static_cast<TColor>(*picked & 0xFFFFFF);
    return true;
}

} // namespace

void TOptions::wireColorLists() {
    for (TColorComboBox* list : {&ColorT, &ColorT2}) {
        list->SetEntries(TextColorEntries());
        list->SetCustomIndex(CustomColorItem);
    }
    ColorT.OnChange = [this] { ColorTClick(); };
    ColorT2.OnChange = [this] { ColorT2Click(); };
    ColorT.OnCustom = [this](TColor& c) {
        return chooseCustom(App(), c, Plor->TrackName.Font().color);
    };
    ColorT2.OnCustom = [this](TColor& c) {
        return chooseCustom(App(), c, Plor->TrackTime.Font().color);
    };
}

} // namespace zelk
