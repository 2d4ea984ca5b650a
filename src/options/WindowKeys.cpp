// The window keys: the main window's key down and key up, the play list's key
// up. Bindings are read from the options dialog's code fields at every key, so
// a capture acts at once; every binding that matches runs, in list order.
#include <string>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/KeyNames.h"
#include "options/Unit3.h"
#include "playback/BarPointer.h"
#include "playback/TransportSets.h"
#include "playlist/Unit2.h"

namespace zelk {

namespace {

// The local volume keys step by a fixed amount, not by the dialog's step.
constexpr int kKeyVolumeStep = 3267;
constexpr int kFixedF1 = vk::F1;
constexpr int kFixedEnter = vk::Return;

// A row of a dispatch list: a binding's code field, or a fixed key.
struct KeyAction {
    const char* codeField;
    int fixedKey;
    void (*run)();
};

bool Matches(const KeyAction& a, int key) {
    if (!a.codeField) return key == a.fixedKey;
    return BindingCode(Options->KeyField(a.codeField).Text()) == key;
}

void RunMatching(const KeyAction* begin, const KeyAction* end, int key) {
    for (const KeyAction* a = begin; a != end; ++a)
        if (Matches(*a, key)) a->run();
}

// Paused resumes, playing pauses, anything else does nothing.
void PlayPause() {
    const TMPModes mode = Plor->Media.Mode();
    if (mode == TMPModes::Paused)
        Plor->BPlay.Click();
    else if (mode == TMPModes::Playing)
        Plor->BPause.Click();
}

void ToggleVisible(TForm& form) {
    form.SetVisible(!form.Visible());
}

void SeekForward() {
    Plor->SeekBy(std::int64_t{Options->Rewind.Value()} * 1000);
}

void SeekBack() {
    Plor->SeekBy(-std::int64_t{Options->Rewind.Value()} * 1000);
}

const KeyAction kMainKeyUp[] = {
    {"KeyNext", 0, [] { Plor->BNext.Click(); }},
    {"KeyBack", 0, [] { Plor->BBack.Click(); }},
    {"KeyShowList", 0, [] { ToggleVisible(*PlayList); }},
    {"KeyPlay", 0, PlayPause},
    {"KeyStop", 0, [] { Plor->BStop.Click(); }},
    {"KeyAddTrack", 0,
     [] {
         PlayList->C2->Click();
         PlayList->Show();
     }},
    {"KeyOptions", 0, [] { ToggleVisible(*Options); }},
    {nullptr, kFixedF1, [] { Plor->BHelp.Click(); }},
    {"KeyHideProg", 0, [] { Plor->BHide.Click(); }},
    {"KeyOpenList", 0, [] { PlayList->CC1->Click(); }},
    {"KeySaveList", 0, [] { PlayList->CC2->Click(); }},
    {"KeyRepiat", 0, [] { Plor->AA15->Click(); }},
    {"KeyRight", 0, SeekForward},
    {"KeyLeft", 0, SeekBack},
    {"KeyDelTrack", 0, [] { PlayList->C4->Click(); }},
    {"KeyTrackStart", 0, [] { Plor->AA5->Click(); }},
    {"KeyListStart", 0, [] { Plor->AA6->Click(); }},
    {"KeyExitList", 0, [] { PlayList->BExit.Click(); }},
    {"KeyTrackInfo", 0, [] { Plor->A5->Click(); }},
};

const KeyAction kListKeyUp[] = {
    {"KeyNext", 0, [] { Plor->BNext.Click(); }},
    {"KeyBack", 0, [] { Plor->BBack.Click(); }},
    {"KeyCopyTrack", 0, [] { PlayList->C3->Click(); }},
    {"KeyShowList", 0, [] { ToggleVisible(*PlayList); }},
    {"KeyPlay", 0, PlayPause},
    {"KeyAddTrack", 0, [] { PlayList->C2->Click(); }},
    {"KeyOptions", 0, [] { ToggleVisible(*Options); }},
    {"KeyStop", 0, [] { Plor->BStop.Click(); }},
    {nullptr, kFixedF1, [] { Plor->BHelp.Click(); }},
    {"KeyHideProg", 0, [] { Plor->BHide.Click(); }},
    {"KeyOpenList", 0, [] { PlayList->CC1->Click(); }},
    {"KeySaveList", 0, [] { PlayList->CC2->Click(); }},
    {"KeyRight", 0, SeekForward},
    {"KeyLeft", 0, SeekBack},
    {"KeyExitList", 0, [] { PlayList->BExit.Click(); }},
    {"KeyTrackInfo", 0, [] { PlayList->C7->Click(); }},
    {nullptr, kFixedEnter, [] { PlayList->PlaySelectedDirectly(); }},
    {"KeyRepiat", 0, [] { Plor->AA15->Click(); }},
    {"KeyTrackStart", 0, [] { Plor->AA5->Click(); }},
    {"KeyListStart", 0, [] { Plor->AA6->Click(); }},
};

} // namespace

// Runs again for each automatic repeat while the key is held.
void TPlor::FormKeyDown(int& key) {
    if (BindingCode(Options->KeyUp.Text()) == key) VolumeStepUp(kKeyVolumeStep);
    if (BindingCode(Options->KeyDown.Text()) == key) VolumeStepDown(kKeyVolumeStep);
}

void TPlor::FormKeyUp(int& key) {
    RunMatching(std::begin(kMainKeyUp), std::end(kMainKeyUp), key);
}

void TPlayList::ListView1KeyUp(int& key) {
    RunMatching(std::begin(kListKeyUp), std::end(kListKeyUp), key);
}

void TPlayList::PlaySelectedDirectly() {
    TListItem* item = ListView1.Selected();
    if (!item) {
        App().MessageBox("Список не загружен!", App().Title, platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        return;
    }
    TPlor& p = *Plor;
    try {
        p.Media.FileName = item->SubItems.empty() ? std::string() : item->SubItems[0];
        p.Media.Open();
        p.Media.Play();
    } catch (...) {
        // Nothing is open any more: the controls of a track still playing before
        // must not stay as if it were.
        ShowStopped(p);
        throw;
    }
    for (TTimer* t : {&p.Timer1, &p.TrackPosT, &p.TrackTimePos})
        t->SetEnabled(true);
    p.TrackPos.SetMaxValue(ClampToInt(p.Media.Length()));
    p.TrackPos.SetProgress(0);
    p.TrackPos.SetEnabled(true);
    for (TMenuItem* m : {p.BB4, p.BB15, p.AA1, p.AA4})
        m->SetEnabled(true);
    p.AA1->SetCaption("Пауза");
    p.BB15->SetCaption("Пауза");
    for (TPictureButton* b : {&p.BBack, &p.BNext, &p.BPause, &p.BStop})
        b->SetEnabled(true);
    p.TrackName.SetCaption(item->Caption);
}

} // namespace zelk
