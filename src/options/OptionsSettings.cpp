#include <string>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "core/KeyBindingFields.h"
#include "core/StoredValues.h"
#include "options/Unit3.h"
#include "toolkit/IniFile.h"

namespace zelk {

namespace {

// The dialog's stored values: each key's section is the name of its control. Reading sets
// the control as a user would (check boxes and radio groups run their handlers when they
// change); writing takes the control's current state.
void flag(core::StoredValues& v, TCheckBox& c) {
    v.flag(
        core::StoredKeyOf(c.Name(), "Checked"), [&c] { return c.Checked(); },
        [&c](bool x) { c.SetChecked(x); });
}

template <class List> void item(core::StoredValues& v, List& c) {
    v.number(
        core::StoredKeyOf(c.Name(), "ItemIndex"), [&c] { return c.ItemIndex(); },
        [&c](int x) { c.SetItemIndex(x); });
}

void text(core::StoredValues& v, TEdit& c) {
    v.text(
        core::StoredKeyOf(c.Name(), "Text"), [&c] { return c.Text(); },
        [&c](const std::string& x) { c.SetText(x); });
}

core::StoredValues storedValues(TOptions& o) {
    core::StoredValues v;
    for (TCheckBox* c :
         {&o.Stayontop, &o.LoadPL, &o.AddReg, &o.AutoPlay, &o.TreyApp, &o.ShowPl, &o.IPanel,
          &o.AttachPL, &o.BackScroll, &o.StartOpenCh, &o.StopOpenCh, &o.TrackNum, &o.HintShow,
          &o.CornerCh1, &o.ShowName, &o.ExitWindow, &o.globalUse, &o.TrackPosStart})
        flag(v, *c);
    item(v, o.TrayClick);
    item(v, o.Radio);
    item(v, o.ScrollKey);
    item(v, o.ColorT);
    item(v, o.ColorT2);
    item(v, o.Off);
    item(v, o.SoundValueEdit);
    v.date(
        core::StoredKeyOf("Data", "DateTime"), [&o] { return o.Data.DateTime(); },
        [&o](TDateTime x) { o.Data.SetDateTime(x); });
    v.number(
        core::StoredKeyOf("Rewind", "Value"), [&o] { return o.Rewind.Value(); },
        [&o](int x) { o.Rewind.SetValue(x); });
    v.number(
        core::StoredKeyOf("SoundValue", "Progress"), [&o] { return o.SoundValue.Progress(); },
        [&o](int x) { o.SoundValue.SetProgress(x); });
    text(v, o.TextMess);
    auto bindings = [&](const auto& fields) {
        for (const KeyBindingField& f : fields) {
            text(v, o.KeyField(f.codeField));
            text(v, o.KeyField(f.nameBox));
        }
    };
    bindings(WindowKeyFields);
    bindings(GlobalKeyFields);
    return v;
}

} // namespace

void TOptions::restoreSettings() {
    TIniFile ini(App().Files(), Plor->Paths.ini);
    storedValues(*this).read(ini, core::OptionsKeys());
    // The step and its item are stored apart; the item only says what was chosen.
    stepItem_ = SoundValueEdit.ItemIndex();
}

void TOptions::writeSettings() {
    TIniFile ini(App().Files(), Plor->Paths.ini);
    storedValues(*this).write(ini, core::OptionsKeys());
    ini.UpdateFile();
}

} // namespace zelk
