/*
 * Fixed interface texts as compile-time constants, inline so that the files including them share
 * one definition.
 */
#pragma once

namespace zelk::texts {

inline constexpr const char* AppTitle = "Zelk music";
inline constexpr const char* PlayerName = "Zelk music player ver. 3.0";
// The tray hint from construction until other code replaces it.
inline constexpr const char* TrayDesignHint = "Zelk music player ver. 2.0";
inline constexpr const char* TrayPlaying = "Zelk music player ver. 3.0: Воспроизведение";
inline constexpr const char* TrayPaused = "Zelk music player ver. 3.0: Пауза";
// What the time display shows at construction.
inline constexpr const char* ZeroTime = "00:00:00";
inline constexpr const char* CaptionPause = "Пауза";
inline constexpr const char* CaptionPlay = "Воспроизвести";
inline constexpr const char* OutputLost =
    "Устройство вывода звука потеряно. Воспроизведение продолжится, когда оно появится";

} // namespace zelk::texts
