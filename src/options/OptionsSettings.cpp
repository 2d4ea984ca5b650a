#include <functional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/KeyFields.h"
#include "options/Unit3.h"
#include "toolkit/IniFile.h"

namespace zelk {

namespace {

// One stored value of the dialog: its section is the control's name. Reading
// sets the control as a user would (check boxes and radio groups run their
// handlers when they change); writing takes the control's current state.
struct StoredValue {
    std::function<void(const TIniFile&)> read;
    std::function<void(TIniFile&)> write;
};

StoredValue flag(TCheckBox& c, int def = 0) {
    return {[&c, def](const TIniFile& ini) {
                c.SetChecked(ini.ReadInteger(c.Name(), "Checked", def) != 0);
            },
            [&c](TIniFile& ini) { ini.WriteInteger(c.Name(), "Checked", c.Checked() ? 1 : 0); }};
}

template <class List> StoredValue item(List& c, int def = 0) {
    return {[&c, def](const TIniFile& ini) {
                c.SetItemIndex(ini.ReadInteger(c.Name(), "ItemIndex", def));
            },
            [&c](TIniFile& ini) { ini.WriteInteger(c.Name(), "ItemIndex", c.ItemIndex()); }};
}

StoredValue text(TEdit& c, std::string def) {
    return {[&c, def](const TIniFile& ini) { c.SetText(ini.ReadString(c.Name(), "Text", def)); },
            [&c](TIniFile& ini) { ini.WriteString(c.Name(), "Text", c.Text()); }};
}

// In reading order, which is also the order of writing.
std::vector<StoredValue> storedValues(TOptions& o) {
    std::vector<StoredValue> v;
    v.reserve(90);
    for (TCheckBox* c :
         {&o.Stayontop, &o.LoadPL, &o.AddReg, &o.AutoPlay, &o.TreyApp, &o.ShowPl, &o.IPanel,
          &o.AttachPL, &o.BackScroll, &o.StartOpenCh, &o.StopOpenCh, &o.TrackNum})
        v.push_back(flag(*c));
    v.push_back(flag(o.HintShow, 1));
    v.push_back(flag(o.CornerCh1));
    v.push_back(item(o.TrayClick));
    v.push_back(item(o.Radio));
    v.push_back(item(o.ScrollKey));
    v.push_back(item(o.ColorT));
    v.push_back(item(o.ColorT2));
    v.push_back(item(o.Off));
    v.push_back(
        {[&o](const TIniFile& ini) {
             o.Data.SetDateTime(ini.ReadDateTime("Data", "DateTime", 0.0));
         },
         [&o](TIniFile& ini) { ini.WriteDateTime("Data", "DateTime", o.Data.DateTime()); }});
    v.push_back(flag(o.ShowName));
    v.push_back(
        {[&o](const TIniFile& ini) { o.Rewind.SetValue(ini.ReadInteger("Rewind", "Value", 10)); },
         [&o](TIniFile& ini) { ini.WriteInteger("Rewind", "Value", o.Rewind.Value()); }});
    v.push_back(flag(o.ExitWindow));
    v.push_back({[&o](const TIniFile& ini) {
                     o.SoundValue.SetProgress(ini.ReadInteger("SoundValue", "Progress", 3268));
                 },
                 [&o](TIniFile& ini) {
                     ini.WriteInteger("SoundValue", "Progress", o.SoundValue.Progress());
                 }});
    v.push_back(item(o.SoundValueEdit, 1));
    v.push_back(text(o.TextMess, "Текст сообщения"));
    v.push_back(flag(o.globalUse));
    v.push_back(flag(o.TrackPosStart));

    // Key bindings: the window codes (seek back before seek forward), the global
    // codes, then every name box.
    std::vector<const KeyBindingField*> windowCodes;
    for (const auto& f : WindowKeyFields)
        windowCodes.push_back(&f);
    std::swap(windowCodes[13], windowCodes[14]);
    for (const auto* f : windowCodes)
        v.push_back(text(o.KeyField(f->codeField), f->defaultCode));
    for (const auto& f : GlobalKeyFields)
        v.push_back(text(o.KeyField(f.codeField), f.defaultCode));
    for (const auto& f : WindowKeyFields)
        v.push_back(text(o.KeyField(f.nameBox), f.defaultName));
    for (const auto& f : GlobalKeyFields)
        v.push_back(text(o.KeyField(f.nameBox), f.defaultName));
    return v;
}

} // namespace

void TOptions::restoreSettings() {
    TIniFile ini(App().Files(), Plor->Paths.ini);
    for (auto& value : storedValues(*this))
        value.read(ini);
    // The step and its item are stored apart; the item only says what was chosen.
    stepItem_ = SoundValueEdit.ItemIndex();
}

void TOptions::writeSettings() {
    TIniFile ini(App().Files(), Plor->Paths.ini);
    for (auto& value : storedValues(*this))
        value.write(ini);
    ini.UpdateFile();
}

} // namespace zelk
