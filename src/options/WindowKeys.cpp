// The window keys: the main window's key down and key up, the play list's key
// up. Bindings are read from the options dialog's code fields at every key, so
// a capture acts at once; every binding that matches runs, in list order.
#include <string>

#include "app/Globals.h"
#include "app/PlayerCommands.h"
#include "app/Unit1.h"
#include "options/KeyNames.h"
#include "options/Unit3.h"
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

void ToggleVisible(TForm& form) {
    form.SetVisible(!form.Visible());
}

void PlayPause() {
    Player().PlayPause(PlayPauseExtra::None);
}

void Next() {
    Player().NextTrack();
}

void Back() {
    Player().PreviousTrack();
}

void Stop() {
    Player().StopPlaying();
}

void SeekForward() {
    Player().SeekStep(true);
}

void SeekBack() {
    Player().SeekStep(false);
}

const KeyAction kMainKeyUp[] = {
    {"KeyNext", 0, Next},
    {"KeyBack", 0, Back},
    {"KeyShowList", 0, [] { ToggleVisible(*PlayList); }},
    {"KeyPlay", 0, PlayPause},
    {"KeyStop", 0, Stop},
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
    {"KeyNext", 0, Next},
    {"KeyBack", 0, Back},
    {"KeyCopyTrack", 0, [] { PlayList->C3->Click(); }},
    {"KeyShowList", 0, [] { ToggleVisible(*PlayList); }},
    {"KeyPlay", 0, PlayPause},
    {"KeyAddTrack", 0, [] { PlayList->C2->Click(); }},
    {"KeyOptions", 0, [] { ToggleVisible(*Options); }},
    {"KeyStop", 0, Stop},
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
    if (BindingCode(Options->KeyUp.Text()) == key) VolumeStep(true, kKeyVolumeStep);
    if (BindingCode(Options->KeyDown.Text()) == key) VolumeStep(false, kKeyVolumeStep);
}

void TPlor::FormKeyUp(int& key) {
    RunMatching(std::begin(kMainKeyUp), std::end(kMainKeyUp), key);
}

void TPlayList::ListView1KeyUp(int& key) {
    RunMatching(std::begin(kListKeyUp), std::end(kListKeyUp), key);
}

} // namespace zelk
