#pragma once
#include <array>

#include "app/GlobalKeyHandlers.h"
#include "platform/KeyCodes.h"

namespace zelk {

class TPlor;

// Ids of the system-wide keys. The media keys are always held; the nine user
// keys, in the order of the "Глобальные" rows, only with globalUse checked.
namespace hotkey {
constexpr int MediaPlayPause = 0xF, MediaNext = 0xF0, MediaPrevious = 0xF00, MediaStop = 0xF000;
constexpr int Play = 0xF0001, Stop = 0xF0002, Next = 0xF0003, Back = 0xF0004, SeekForward = 0xF0005,
              SeekBack = 0xF0006, VolumeUp = 0xF0007, VolumeDown = 0xF0008, Restore = 0xF0009;
} // namespace hotkey

struct FixedHotKey {
    int id;
    int key;
    // What it does, as the "Глобальные" rows say it.
    const char* label;
};

// The keyboard's media keys and their virtual-key codes.
inline constexpr std::array<FixedHotKey, 4> MediaHotKeys{{
    {hotkey::MediaPlayPause, vk::MediaPlayPause, "Воспроизведение/Пауза"},
    {hotkey::MediaNext, vk::MediaNext, "Следующий трек"},
    {hotkey::MediaPrevious, vk::MediaPrevious, "Предыдущий трек"},
    {hotkey::MediaStop, vk::MediaStop, "Остановить"},
}};

// The ids of the user keys, in the order of GlobalKeyFields.
inline constexpr std::array<int, 9> UserHotKeyIds{
    hotkey::Play,     hotkey::Stop,     hotkey::Next,       hotkey::Back,    hotkey::SeekForward,
    hotkey::SeekBack, hotkey::VolumeUp, hotkey::VolumeDown, hotkey::Restore,
};

// The system-wide keys, held for the main window and run by its commands.
class GlobalKeys final : public GlobalKeyHandlers {
public:
    explicit GlobalKeys(TPlor& plor) : plor_(plor) {}
    void RegisterKeys() override;
    void UnregisterKeys() override;
    void RunKey(int hotKeyId) override;

private:
    TPlor& plor_;
};

} // namespace zelk
