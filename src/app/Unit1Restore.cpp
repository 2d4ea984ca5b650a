#include <initializer_list>

#include "app/Unit1.h"
#include "toolkit/IniFile.h"

namespace zelk {

// The main window's stored state, read once while it is created.
void TPlor::restoreSettings() {
    TIniFile ini(App().Files(), Paths.ini);
    SetTop(ini.ReadInteger("Plor", "Top", 110));
    SetLeft(ini.ReadInteger("Plor", "Left", 200));
    // A changed value reaches the output at once through the bar's change handler.
    SoundPos.SetProgress(ini.ReadInteger("SoundPos", "Progress", 32675));
    SetFormStyle(ini.ReadInteger("Plor", "FormStyle", 0) == 3 ? TFormStyle::StayOnTop
                                                              : TFormStyle::Normal);
    Loadd.SetChecked(ini.ReadBool("Loadd", "Checked", false));
    CornerCh.SetChecked(ini.ReadBool("CornerCh", "Checked", false));
    TrackName.SetFontColor(ini.ReadInteger("TrackName", "Font", 12632256));
    TrackTime.SetFontColor(ini.ReadInteger("TrackTime", "Font", 12632256));
    BB3->SetImageIndex(ini.ReadInteger("BB3", "ImageIndex", 63));
    AA15->SetImageIndex(ini.ReadInteger("AA15", "ImageIndex", 63));
    for (TControl* c :
         std::initializer_list<TControl*>{&BPlay, &BPause, &BNext, &BBack, &BStop, &BPlayList,
                                          &BOptions, &BExit, &BHide, &BHelp, &Ring, &SoundPos})
        c->SetShowHint(ini.ReadBool(c->Name(), "ShowHint", true));
    Ring.SetVisible(ini.ReadBool("Ring", "Visible", false));
    Sleep.SetEnabled(ini.ReadBool("Sleep", "Enabled", false));
    Ring.SetHint(ini.ReadString("Ring", "Hint", ""));
    // Only the visibility during construction: the loop shows the window anyway.
    SetVisible(ini.ReadBool("Plor", "Visible", false));
}

} // namespace zelk
