// The system-wide keys: held from the deferred start-up to the end, and their
// dispatch by id.
#include <cstddef>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/GlobalKeys.h"
#include "options/KeyFields.h"
#include "options/KeyNames.h"
#include "options/Unit3.h"
#include "platform/GlobalHotKeys.h"

namespace zelk {

namespace {

void HotKeyPlayPause(TPlor& p) {
    p.PlayPause(PlayPauseExtra::RetitleTrayItem);
}

struct HotKeyAction {
    int id;
    void (*run)(TPlor&);
};

const HotKeyAction kHotKeyActions[] = {
    {hotkey::MediaPlayPause, HotKeyPlayPause},
    {hotkey::Play, HotKeyPlayPause},
    {hotkey::MediaNext, [](TPlor& p) { p.BNext.Click(); }},
    {hotkey::Next, [](TPlor& p) { p.BNext.Click(); }},
    {hotkey::MediaPrevious, [](TPlor& p) { p.BBack.Click(); }},
    {hotkey::Back, [](TPlor& p) { p.BBack.Click(); }},
    {hotkey::MediaStop, [](TPlor& p) { p.BStop.Click(); }},
    {hotkey::Stop, [](TPlor& p) { p.BStop.Click(); }},
    {hotkey::SeekForward, [](TPlor& p) { p.SeekStep(true); }},
    {hotkey::SeekBack, [](TPlor& p) { p.SeekStep(false); }},
    {hotkey::VolumeUp, [](TPlor& p) { p.VolumeStepUp(Options->SoundValue.Progress()); }},
    {hotkey::VolumeDown, [](TPlor& p) { p.VolumeStepDown(Options->SoundValue.Progress()); }},
    // "Развернуть" of the tray menu.
    {hotkey::Restore, [](TPlor& p) { p.B6->Click(); }},
};

} // namespace

// Once per run; a key that cannot be had is left out without a word.
void TPlor::RegisterHotKeys() {
    platform::GlobalHotKeys* keys = App().Platform().hotKeys;
    if (!keys) return;
    keys->onHotKey(
        [this](int id) { App().Dispatch([this, id] { ApplicationEvents1Message(id); }); });
    for (const FixedHotKey& k : MediaHotKeys) {
        keys->describeHotKey(k.id, k.label);
        keys->registerHotKey(k.id, k.key);
    }
    if (!Options->globalUse.Checked()) return;
    for (std::size_t i = 0; i < GlobalKeyFields.size(); ++i)
        if (auto code = BindingCode(Options->KeyField(GlobalKeyFields[i].codeField).Text())) {
            keys->describeHotKey(UserHotKeyIds[i], GlobalKeyFields[i].label);
            keys->registerHotKey(UserHotKeyIds[i], *code);
        }
}

// All thirteen, held or not.
void TPlor::UnregisterHotKeys() {
    platform::GlobalHotKeys* keys = App().Platform().hotKeys;
    if (!keys) return;
    for (const FixedHotKey& k : MediaHotKeys)
        keys->unregisterHotKey(k.id);
    for (int id : UserHotKeyIds)
        keys->unregisterHotKey(id);
}

void TPlor::ApplicationEvents1Message(int hotKeyId) {
    for (const HotKeyAction& a : kHotKeyActions)
        if (a.id == hotKeyId) a.run(*this);
}

} // namespace zelk
