#include <iterator>

#include "app/Unit1.h"
#include "core/StoredValues.h"
#include "toolkit/IniFile.h"

namespace zelk {

core::StoredValues TPlor::storedValues() {
    namespace keys = core::keys;
    core::StoredValues v;
    v.number(
        keys::PlorTop, [this] { return Top(); }, [this](int x) { SetTop(x); });
    v.number(
        keys::PlorLeft, [this] { return Left(); }, [this](int x) { SetLeft(x); });
    // A changed value reaches the output at once through the bar's change handler.
    v.number(
        keys::Volume, [this] { return SoundPos.Progress(); },
        [this](int x) { SoundPos.SetProgress(x); });
    v.number(
        keys::PlorFormStyle, [this] { return FormStyle() == TFormStyle::StayOnTop ? 3 : 0; },
        [this](int x) { SetFormStyle(x == 3 ? TFormStyle::StayOnTop : TFormStyle::Normal); });
    auto checked = [&v](const core::StoredKey& k, TCheckBox* box) {
        v.flag(
            k, [box] { return box->Checked(); }, [box](bool x) { box->SetChecked(x); });
    };
    checked(keys::LoaddChecked, &Loadd);
    checked(keys::CornerChChecked, &CornerCh);
    auto fontColour = [&v](const core::StoredKey& k, TControl* line) {
        v.number(
            k, [line] { return static_cast<int>(line->Font().color); },
            [line](int x) { line->SetFontColor(x); });
    };
    fontColour(keys::TrackNameFont, &TrackName);
    fontColour(keys::TrackTimeFont, &TrackTime);
    auto image = [&v](const core::StoredKey& k, TMenuItem* item) {
        v.number(
            k, [item] { return item->ImageIndex(); }, [item](int x) { item->SetImageIndex(x); });
    };
    image(keys::BB3ImageIndex, BB3);
    image(keys::AA15ImageIndex, AA15);
    TControl* const hinted[] = {&BPlay,    &BPause, &BNext, &BBack, &BStop, &BPlayList,
                                &BOptions, &BExit,  &BHide, &BHelp, &Ring,  &SoundPos};
    static_assert(std::size(hinted) == std::size(keys::MainHints));
    for (std::size_t i = 0; i < std::size(hinted); ++i) {
        TControl* c = hinted[i];
        v.flag(
            keys::MainHints[i], [c] { return c->ShowHint(); }, [c](bool x) { c->SetShowHint(x); });
    }
    v.flag(
        keys::RingVisible, [this] { return Ring.Visible(); },
        [this](bool x) { Ring.SetVisible(x); });
    v.flag(
        keys::SleepEnabled, [this] { return Sleep.Enabled(); },
        [this](bool x) { Sleep.SetEnabled(x); });
    v.text(
        keys::RingHint, [this] { return Ring.Hint(); },
        [this](const std::string& x) { Ring.SetHint(x); });
    // Only the visibility during construction: the loop shows the window anyway.
    v.flag(
        keys::PlorVisible, [this] { return Visible(); }, [this](bool x) { SetVisible(x); });
    return v;
}

// The main window's stored state, read once while it is created.
void TPlor::restoreSettings() {
    TIniFile ini(App().Files(), Paths.ini);
    storedValues().read(ini, core::MainWindowKeys());
}

} // namespace zelk
