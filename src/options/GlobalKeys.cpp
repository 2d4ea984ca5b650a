// The system-wide keys: held from the deferred start-up to the end, and their
// dispatch by id.
#include <cstddef>

#include "app/Globals.h"
#include "app/OptionValues.h"
#include "app/PlayerCommands.h"
#include "app/Unit1.h"
#include "core/KeyBindingFields.h"
#include "options/GlobalKeys.h"
#include "options/KeyNames.h"
#include "options/Unit3.h"
#include "platform/GlobalHotKeys.h"

namespace zelk {

namespace {

void HotKeyPlayPause(PlayerCommands& p) {
    p.PlayPause(PlayPauseExtra::RetitleTrayItem);
}

// Lambdas without captures convert to this plain function pointer; the player comes in as the
// argument.
struct HotKeyAction {
    int id;
    void (*run)(PlayerCommands&);
};

// A media key and its user key have separate ids but the same action: 0xF0 and 0xF0003 both go to
// the next track. The volume step is read at each press, so a changed option takes effect without
// registering again.
const HotKeyAction kHotKeyActions[] = {
    {hotkey::MediaPlayPause, HotKeyPlayPause},
    {hotkey::Play, HotKeyPlayPause},
    {hotkey::MediaNext, [](PlayerCommands& p) { p.NextTrack(); }},
    {hotkey::Next, [](PlayerCommands& p) { p.NextTrack(); }},
    {hotkey::MediaPrevious, [](PlayerCommands& p) { p.PreviousTrack(); }},
    {hotkey::Back, [](PlayerCommands& p) { p.PreviousTrack(); }},
    {hotkey::MediaStop, [](PlayerCommands& p) { p.StopPlaying(); }},
    {hotkey::Stop, [](PlayerCommands& p) { p.StopPlaying(); }},
    {hotkey::SeekForward, [](PlayerCommands& p) { p.SeekStep(true); }},
    {hotkey::SeekBack, [](PlayerCommands& p) { p.SeekStep(false); }},
    {hotkey::VolumeUp, [](PlayerCommands& p) { p.VolumeStep(true, option_values::VolumeStep()); }},
    {hotkey::VolumeDown,
     [](PlayerCommands& p) { p.VolumeStep(false, option_values::VolumeStep()); }},
    {hotkey::Restore, [](PlayerCommands& p) { p.RestoreWindow(); }},
};

} // namespace

// Once per run; a key that cannot be had is left out without a word.
void GlobalKeys::RegisterKeys() {
    platform::GlobalHotKeys* keys = plor_.App().Platform().hotKeys;
    if (!keys) return;
    keys->onHotKey([&plor = plor_](int id) {
        plor.App().Dispatch([&plor, id] { plor.ApplicationEvents1Message(id); });
    });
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
void GlobalKeys::UnregisterKeys() {
    platform::GlobalHotKeys* keys = plor_.App().Platform().hotKeys;
    if (!keys) return;
    for (const FixedHotKey& k : MediaHotKeys)
        keys->unregisterHotKey(k.id);
    for (int id : UserHotKeyIds)
        keys->unregisterHotKey(id);
}

void GlobalKeys::RunKey(int hotKeyId) {
    for (const HotKeyAction& a : kHotKeyActions)
        if (a.id == hotKeyId) a.run(plor_);
}

} // namespace zelk
