/*
 * Builds the table of all stored keys at compile time and cuts the windows' batches from it.
 * makeSchema lays the rows down in reading order, and the batches chosen by owner inherit that
 * order. Batches that mix owners, such as those of the play list and the mini player, are listed
 * by hand. To add a key, place its row where it is to be read and keep the row counts in step.
 */
#include "core/SettingsSchema.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "core/KeyBindingFields.h"

namespace zelk::core {

namespace {

using namespace keys;

constexpr StoredKey flag(std::string_view section, int def = 0) {
    return {section, "Checked", Flag, Options, def};
}
constexpr StoredKey item(std::string_view section, int def = 0) {
    return {section, "ItemIndex", Integer, Options, def};
}

// The options dialog's keys before its key bindings, in reading order.
constexpr StoredKey kOptionRows[] = {
    flag("Stayontop"),
    flag("LoadPL"),
    flag("AddReg"),
    flag("AutoPlay"),
    flag("TreyApp"),
    flag("ShowPl"),
    flag("IPanel"),
    flag("AttachPL"),
    flag("BackScroll"),
    flag("StartOpenCh"),
    flag("StopOpenCh"),
    flag("TrackNum"),
    flag("HintShow", 1),
    flag("CornerCh1"),
    item("TrayClick"),
    item("Radio"),
    item("ScrollKey"),
    item("ColorT"),
    item("ColorT2"),
    item("Off"),
    {"Data", "DateTime", DateTime, Options, 0},
    flag("ShowName"),
    {"Rewind", "Value", Integer, Options, 10},
    flag("ExitWindow"),
    // One more than the 3267 that the item "10%" sets.
    {"SoundValue", "Progress", Integer, Options, 3268},
    item("SoundValueEdit", 1),
    {"TextMess", "Text", Text, Options, 0, "Текст сообщения"},
    flag("globalUse"),
    flag("TrackPosStart"),
};

// The key bindings are stored as texts, codes included: the default of KeyPlay is the text "32",
// not a number.
constexpr StoredKey text(std::string_view section, std::string_view def) {
    return {section, "Text", Text, Options, 0, def};
}

// Two rows for each binding, its code and its name: 2 * (21 + 9) = 60.
constexpr std::size_t kKeyRows = 2 * (WindowKeyFields.size() + GlobalKeyFields.size());
// The 10 and the 4 are the lengths of the first and third lists in makeSchema: 10 + 12 + 4 = 26.
constexpr std::size_t kMainRows = 10 + std::size(MainHints) + 4;
// 26 + 4 + 29 + 60 + 3 = 122 rows.
constexpr std::size_t kRows = kMainRows + 4 + std::size(kOptionRows) + kKeyRows + 3;

constexpr std::array<StoredKey, kRows> makeSchema() {
    std::array<StoredKey, kRows> rows{};
    std::size_t n = 0;
    // A row too many would index past the array, which constant evaluation rejects, so the build
    // stops.
    auto add = [&](const StoredKey& k) { rows[n++] = k; };
    for (const auto& k : {PlorTop, PlorLeft, Volume, PlorFormStyle, LoaddChecked, CornerChChecked,
                          TrackNameFont, TrackTimeFont, BB3ImageIndex, AA15ImageIndex})
        add(k);
    for (const auto& k : MainHints)
        add(k);
    for (const auto& k : {RingVisible, SleepEnabled, RingHint, PlorVisible})
        add(k);
    for (const auto& k : {PlayListTop, PlayListLeft, CC3ImageIndex, ListView1ItemIndex})
        add(k);
    for (const auto& k : kOptionRows)
        add(k);
    // The key bindings: the window codes (seek back before seek forward), the global
    // codes, then every name box.
    for (std::size_t i = 0; i < WindowKeyFields.size(); ++i) {
        // Rows 13 and 14 trade places: KeyLeft comes out before KeyRight. The name boxes below
        // keep the order of the table.
        const auto& f = WindowKeyFields[i == 13 ? 14 : i == 14 ? 13 : i];
        add(text(f.codeField, f.defaultCode));
    }
    for (const auto& f : GlobalKeyFields)
        add(text(f.codeField, f.defaultCode));
    for (const auto& f : WindowKeyFields)
        add(text(f.nameBox, f.defaultName));
    for (const auto& f : GlobalKeyFields)
        add(text(f.nameBox, f.defaultName));
    for (const auto& k : {MiniPlayerTop, MiniPlayerLeft, MiniPlayerVisible})
        add(k);
    // Reached with too few rows, the throw is no constant expression, so a wrong count breaks the
    // build rather than a run.
    if (n != kRows) throw std::logic_error("settings schema: row count");
    return rows;
}

constexpr std::array<StoredKey, kRows> kSchema = makeSchema();
// The swap above goes by position; this stops the build if the rows of WindowKeyFields move.
static_assert(std::string_view(WindowKeyFields[13].codeField) == "KeyRight" &&
              std::string_view(WindowKeyFields[14].codeField) == "KeyLeft");

// Copies the matching rows in schema order. The names inside stay views of string literals, so a
// batch may outlive any call.
KeyBatch ownedBy(SettingsOwner owner) {
    KeyBatch out;
    for (const auto& k : kSchema)
        if (k.owner == owner) out.push_back(k);
    return out;
}

// Compares whole rows, defaults included, so `left` should name the constants of the schema.
KeyBatch without(KeyBatch batch, std::initializer_list<StoredKey> left) {
    std::erase_if(batch,
                  [&](const StoredKey& k) { return std::ranges::find(left, k) != left.end(); });
    return batch;
}

} // namespace

std::span<const StoredKey> SettingsSchema() {
    return kSchema;
}

// An exact, case-sensitive search: "Edit1" with "Text" finds the row whose default is "Space". The
// reference points into the static table and stays valid.
const StoredKey& StoredKeyOf(std::string_view section, std::string_view key) {
    for (const auto& k : kSchema)
        if (k.section == section && k.key == key) return k;
    throw std::logic_error("no stored key " + std::string(section) + "/" + std::string(key));
}

KeyBatch MainWindowKeys() {
    return ownedBy(Plor);
}

KeyBatch MainWindowSessionEndKeys() {
    // Leaves 23 of the 26 rows.
    return without(MainWindowKeys(), {CornerChChecked, RingHint, PlorVisible});
}

KeyBatch PlayListReadKeys() {
    // Not taken by owner: BExitShowHint belongs to Plor, and ListView1ItemIndex, which PlayList
    // owns, must stay out because it is only written.
    return {PlayListTop, PlayListLeft, CC3ImageIndex, BExitShowHint};
}

KeyBatch PlayListCloseKeys() {
    return {PlayListTop, PlayListLeft, CC3ImageIndex, BExitShowHint, ListView1ItemIndex};
}

KeyBatch PlayListHideKeys() {
    return {ListView1ItemIndex};
}

KeyBatch MiniPlayerReadKeys() {
    // Volume is the main window's row, so both windows share one stored value.
    return {MiniPlayerTop, MiniPlayerLeft, Volume, MiniPlayerVisible};
}

KeyBatch MiniPlayerHideKeys() {
    // PlorVisible is added for writing only; this window's read batch lacks it.
    return {MiniPlayerTop, MiniPlayerLeft, Volume, MiniPlayerVisible, PlorVisible};
}

KeyBatch OptionsKeys() {
    // The 29 option rows followed by the 60 of the key bindings.
    return ownedBy(Options);
}

} // namespace zelk::core
