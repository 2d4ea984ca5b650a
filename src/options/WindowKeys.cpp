// The window keys: the main window's key down and key up, the play list's key
// up. Bindings are read from the options dialog's code fields at every key, so
// a capture acts at once; every binding that matches runs, in list order.
#include "options/WindowKeys.h"

#include <string>

#include "app/Globals.h"
#include "app/ListWindow.h"
#include "app/PlayerCommands.h"
#include "app/Unit1.h"
#include "options/KeyNames.h"
#include "options/Unit3.h"

namespace zelk {

namespace {

// The local volume keys step by a fixed amount, not by the dialog's step.
constexpr int kKeyVolumeStep = 3267;
// Fixed keys have no code field in the options dialog, so the user cannot rebind them. A binding
// set to the same code does not replace them: both rows match and both run.
constexpr int kFixedF1 = vk::F1;
constexpr int kFixedEnter = vk::Return;

// A row of a dispatch list: a binding's code field, or a fixed key. The field
// is reached directly, not looked up by its name at every key.
struct KeyAction {
    // A function instead of a stored reference, because the tables are built at namespace scope
    // while Options is dereferenced only when a key is tested. Null marks a fixed-key row.
    TEdit& (*codeField)();
    // Read only when codeField is null; the 0 in the binding rows is a filler and is never
    // compared.
    int fixedKey;
    void (*run)();
};

bool Matches(const KeyAction& a, int key) {
    // This test must come first, since calling a null codeField would be undefined behaviour. For
    // the F1 row the comparison is simply key == 112.
    if (!a.codeField) return key == a.fixedKey;
    // The field's text is converted anew for each key. A field holding "78" matches the N key,
    // because letters use their upper-case ASCII codes.
    return BindingCode(a.codeField().Text()) == key;
}

void RunMatching(const KeyAction* begin, const KeyAction* end, int key) {
    // There is no exit after a match, and each row is tested only after the earlier actions have
    // returned. A field changed by one action therefore already counts for the rows below it.
    for (const KeyAction* a = begin; a != end; ++a)
        if (Matches(*a, key)) a->run();
}

void ToggleVisible(TForm& form) {
    form.SetVisible(!form.Visible());
}

void ClickListItem(ListCommand command) {
    TrackList().CommandItem(command).Click();
}

void ToggleList() {
    ToggleVisible(TrackList().Window());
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

// Row order matters when bindings share a code: with KeyShowList and KeyAddTrack equal, the list
// is toggled first and then shown, so it ends up visible. KeyUp and KeyDown have no row because
// FormKeyDown handles them, and KeyCopyTrack works only from the list.
const KeyAction kMainKeyUp[] = {
    {[]() -> TEdit& { return Options->KeyNext; }, 0, Next},
    {[]() -> TEdit& { return Options->KeyBack; }, 0, Back},
    {[]() -> TEdit& { return Options->KeyShowList; }, 0, ToggleList},
    {[]() -> TEdit& { return Options->KeyPlay; }, 0, PlayPause},
    {[]() -> TEdit& { return Options->KeyStop; }, 0, Stop},
    {[]() -> TEdit& { return Options->KeyAddTrack; }, 0,
     [] {
         ClickListItem(ListCommand::AddTracks);
         // Show, not a toggle, so a list that is already open stays open.
         TrackList().Window().Show();
     }},
    {[]() -> TEdit& { return Options->KeyOptions; }, 0, [] { ToggleVisible(*Options); }},
    {nullptr, kFixedF1, [] { Plor->BHelp.Click(); }},
    {[]() -> TEdit& { return Options->KeyHideProg; }, 0, [] { Plor->BHide.Click(); }},
    {[]() -> TEdit& { return Options->KeyOpenList; }, 0,
     [] { ClickListItem(ListCommand::OpenList); }},
    {[]() -> TEdit& { return Options->KeySaveList; }, 0,
     [] { ClickListItem(ListCommand::SaveList); }},
    {[]() -> TEdit& { return Options->KeyRepiat; }, 0, [] { Plor->AA15->Click(); }},
    {[]() -> TEdit& { return Options->KeyRight; }, 0, SeekForward},
    {[]() -> TEdit& { return Options->KeyLeft; }, 0, SeekBack},
    {[]() -> TEdit& { return Options->KeyDelTrack; }, 0,
     [] { ClickListItem(ListCommand::DeleteTrack); }},
    {[]() -> TEdit& { return Options->KeyTrackStart; }, 0, [] { Plor->AA5->Click(); }},
    {[]() -> TEdit& { return Options->KeyListStart; }, 0, [] { Plor->AA6->Click(); }},
    {[]() -> TEdit& { return Options->KeyExitList; }, 0, [] { TrackList().CloseButton().Click(); }},
    {[]() -> TEdit& { return Options->KeyTrackInfo; }, 0, [] { Plor->A5->Click(); }},
};

// Not a copy of the main table: Enter and KeyCopyTrack exist only here, KeyDelTrack is absent, and
// KeyTrackInfo clicks the list's own command instead of A5. Adding tracks needs no Show here.
const KeyAction kListKeyUp[] = {
    {[]() -> TEdit& { return Options->KeyNext; }, 0, Next},
    {[]() -> TEdit& { return Options->KeyBack; }, 0, Back},
    {[]() -> TEdit& { return Options->KeyCopyTrack; }, 0,
     [] { ClickListItem(ListCommand::CopyTrack); }},
    {[]() -> TEdit& { return Options->KeyShowList; }, 0, ToggleList},
    {[]() -> TEdit& { return Options->KeyPlay; }, 0, PlayPause},
    {[]() -> TEdit& { return Options->KeyAddTrack; }, 0,
     [] { ClickListItem(ListCommand::AddTracks); }},
    {[]() -> TEdit& { return Options->KeyOptions; }, 0, [] { ToggleVisible(*Options); }},
    {[]() -> TEdit& { return Options->KeyStop; }, 0, Stop},
    {nullptr, kFixedF1, [] { Plor->BHelp.Click(); }},
    {[]() -> TEdit& { return Options->KeyHideProg; }, 0, [] { Plor->BHide.Click(); }},
    {[]() -> TEdit& { return Options->KeyOpenList; }, 0,
     [] { ClickListItem(ListCommand::OpenList); }},
    {[]() -> TEdit& { return Options->KeySaveList; }, 0,
     [] { ClickListItem(ListCommand::SaveList); }},
    {[]() -> TEdit& { return Options->KeyRight; }, 0, SeekForward},
    {[]() -> TEdit& { return Options->KeyLeft; }, 0, SeekBack},
    {[]() -> TEdit& { return Options->KeyExitList; }, 0, [] { TrackList().CloseButton().Click(); }},
    {[]() -> TEdit& { return Options->KeyTrackInfo; }, 0,
     [] { ClickListItem(ListCommand::TrackInfo); }},
    {nullptr, kFixedEnter, [] { TrackList().PlaySelectedDirectly(); }},
    {[]() -> TEdit& { return Options->KeyRepiat; }, 0, [] { Plor->AA15->Click(); }},
    {[]() -> TEdit& { return Options->KeyTrackStart; }, 0, [] { Plor->AA5->Click(); }},
    {[]() -> TEdit& { return Options->KeyListStart; }, 0, [] { Plor->AA6->Click(); }},
};

} // namespace

// Runs again for each automatic repeat while the key is held.
void WindowKeys::MainKeyDown(int& key) {
    if (BindingCode(Options->KeyUp.Text()) == key) plor_.VolumeStep(true, kKeyVolumeStep);
    if (BindingCode(Options->KeyDown.Text()) == key) plor_.VolumeStep(false, kKeyVolumeStep);
}

void WindowKeys::MainKeyUp(int& key) {
    RunMatching(std::begin(kMainKeyUp), std::end(kMainKeyUp), key);
}

void WindowKeys::ListKeyUp(int& key) {
    RunMatching(std::begin(kListKeyUp), std::end(kListKeyUp), key);
}

} // namespace zelk
