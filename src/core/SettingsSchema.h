#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/VolumeScale.h"

namespace zelk::core {

// How a stored value is written and read back.
enum class StoredKind : std::uint8_t {
    Integer,  // decimal; read also as "$"/"0x" hex (positions, colours, item indexes)
    Flag,     // "1" or "0"; any other integer reads as set
    Text,     // as it is
    DateTime, // "dd.MM.yyyy[ H:mm:ss]"
};

// The window that reads the key while it is created.
enum class SettingsOwner : std::uint8_t { Plor, PlayList, Options, MiniPlayer };

// One key of the settings file.
struct StoredKey {
    std::string_view section;
    std::string_view key;
    StoredKind kind;
    SettingsOwner owner;
    int number = 0;             // the default of an integer or a flag (a date: its day)
    std::string_view text = {}; // the default of a text
    constexpr bool operator==(const StoredKey&) const = default;
};

// The keys a window reads or writes by name. The options dialog's sections are the names of
// its controls, so it finds its keys through StoredKeyOf.
namespace keys {
using enum StoredKind;
using enum SettingsOwner;
inline constexpr StoredKey PlorTop{"Plor", "Top", Integer, Plor, 110};
inline constexpr StoredKey PlorLeft{"Plor", "Left", Integer, Plor, 200};
// The volume; the mini player reads and writes it too.
inline constexpr StoredKey Volume{"SoundPos", "Progress", Integer, Plor, HalfVolume};
inline constexpr StoredKey PlorFormStyle{"Plor", "FormStyle", Integer, Plor, 0};
inline constexpr StoredKey LoaddChecked{"Loadd", "Checked", Flag, Plor, 0};
inline constexpr StoredKey CornerChChecked{"CornerCh", "Checked", Flag, Plor, 0};
inline constexpr StoredKey TrackNameFont{"TrackName", "Font", Integer, Plor, 0xC0C0C0};
inline constexpr StoredKey TrackTimeFont{"TrackTime", "Font", Integer, Plor, 0xC0C0C0};
inline constexpr StoredKey BB3ImageIndex{"BB3", "ImageIndex", Integer, Plor, 63};
inline constexpr StoredKey AA15ImageIndex{"AA15", "ImageIndex", Integer, Plor, 63};
// Whether a control of the main window shows its hint, in reading order. "BExit" is also the
// play list's close button.
inline constexpr StoredKey MainHints[] = {
    {"BPlay", "ShowHint", Flag, Plor, 1},    {"BPause", "ShowHint", Flag, Plor, 1},
    {"BNext", "ShowHint", Flag, Plor, 1},    {"BBack", "ShowHint", Flag, Plor, 1},
    {"BStop", "ShowHint", Flag, Plor, 1},    {"BPlayList", "ShowHint", Flag, Plor, 1},
    {"BOptions", "ShowHint", Flag, Plor, 1}, {"BExit", "ShowHint", Flag, Plor, 1},
    {"BHide", "ShowHint", Flag, Plor, 1},    {"BHelp", "ShowHint", Flag, Plor, 1},
    {"Ring", "ShowHint", Flag, Plor, 1},     {"SoundPos", "ShowHint", Flag, Plor, 1},
};
inline constexpr const StoredKey& BExitShowHint = MainHints[7];
inline constexpr StoredKey RingVisible{"Ring", "Visible", Flag, Plor, 0};
inline constexpr StoredKey SleepEnabled{"Sleep", "Enabled", Flag, Plor, 0};
inline constexpr StoredKey RingHint{"Ring", "Hint", Text, Plor};
// The main window's own visibility; the mini player writes it too.
inline constexpr StoredKey PlorVisible{"Plor", "Visible", Flag, Plor, 0};

inline constexpr StoredKey PlayListTop{"PlayList", "Top", Integer, PlayList, 190};
inline constexpr StoredKey PlayListLeft{"PlayList", "Left", Integer, PlayList, 200};
inline constexpr StoredKey CC3ImageIndex{"CC3", "ImageIndex", Integer, PlayList, 44};
// Written only: the next start does not read it.
inline constexpr StoredKey ListView1ItemIndex{"ListView1", "ItemIndex", Integer, PlayList, -1};

inline constexpr StoredKey MiniPlayerTop{"MiniPlayer", "Top", Integer, MiniPlayer, 110};
inline constexpr StoredKey MiniPlayerLeft{"MiniPlayer", "Left", Integer, MiniPlayer, 200};
// Missing on a first start, which shows the main window alone.
inline constexpr StoredKey MiniPlayerVisible{"MiniPlayer", "Visible", Flag, MiniPlayer, 0};
} // namespace keys

// Every key of the settings file once, each window's in the order it reads them.
std::span<const StoredKey> SettingsSchema();
// The row of a section and key (names as stored); throws std::logic_error when there is none.
const StoredKey& StoredKeyOf(std::string_view section, std::string_view key);

// The batches, each in the order its keys are read or written.
using KeyBatch = std::vector<StoredKey>;
// The main window: read at creation, written when it closes.
KeyBatch MainWindowKeys();
// The session end leaves out the rounded-corner flag, the alarm hint and the visibility.
KeyBatch MainWindowSessionEndKeys();
KeyBatch PlayListReadKeys();
KeyBatch PlayListCloseKeys();
KeyBatch PlayListHideKeys();
KeyBatch MiniPlayerReadKeys();
KeyBatch MiniPlayerHideKeys();
// Read at creation, all written at every close or hide.
KeyBatch OptionsKeys();

} // namespace zelk::core
