/*
 * Checks the settings schema against the batches the windows use, the refusals of the value store,
 * and the defaults a first run writes. The first two tests work on the tables and the store
 * directly. The last one runs the whole player and compares the stored file with the schema, so a
 * changed default needs no edit here.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/SettingsSchema.h"
#include "core/StoredValues.h"
#include "list_fixture.h"
#include "shell/Unit6.h"
#include "support/HostFiles.h"
#include "toolkit/IniFile.h"

namespace zelk::test {

using core::StoredKey;
using core::StoredKind;

TEST(SettingsSchemaTest, EveryKeyOnceAndEveryBatchDrawnFromIt) {
    std::set<std::pair<std::string, std::string>> seen;
    // emplace reports false for a pair already in the set, which is how a duplicate key is found.
    for (const StoredKey& k : core::SettingsSchema())
        EXPECT_TRUE(seen.emplace(k.section, k.key).second) << k.section << "/" << k.key;

    std::set<std::pair<std::string, std::string>> batched;
    for (const auto& batch :
         {core::MainWindowKeys(), core::MainWindowSessionEndKeys(), core::PlayListReadKeys(),
          core::PlayListCloseKeys(), core::PlayListHideKeys(), core::MiniPlayerReadKeys(),
          core::MiniPlayerHideKeys(), core::OptionsKeys()})
        for (const StoredKey& k : batch) {
            EXPECT_EQ(core::StoredKeyOf(k.section, k.key), k) << k.section << "/" << k.key;
            // Batches may share keys, and the set folds them together before the comparison with
            // the schema.
            batched.emplace(k.section, k.key);
        }
    EXPECT_EQ(batched, seen) << "every key is read or written by some window";
    EXPECT_THROW(core::StoredKeyOf("Plor", "Width"), std::logic_error);
}

TEST(StoredValuesTest, AKeyOfAnotherKindUnplacedOrWrittenOnlyIsRefused) {
    core::StoredValues v;
    EXPECT_THROW(v.flag(core::keys::PlorTop, [] { return true; }), std::logic_error);
    // This key gets a getter and no setter, so it can be written but not read back.
    v.number(core::keys::ListView1ItemIndex, [] { return 3; });
    TIniFile ini(HostFiles(), "/nonexistent/zelk.ini");
    EXPECT_THROW(v.read(ini, core::PlayListHideKeys()), std::logic_error);
    EXPECT_THROW(v.read(ini, core::PlayListReadKeys()), std::logic_error);
}

class SettingsDefaultsTest : public ListFixture {};

// Every window shown, so every batch runs once at the end: the file then holds every key
// of the schema, at its default.
TEST_F(SettingsDefaultsTest, AFirstRunStoresEveryKeyAtItsDefault) {
    startAndLoad();
    PlayList->Show();
    // Called once, this leaves the options window open, and its batch is written when the forms
    // are destroyed.
    Plor->OptionsBExecute();
    Plor->BMini.Click();
    MiniPlayer->BMExit.UserClick();
    app->DestroyForms();

    TIniFile ini(HostFiles(), iniPath());
    for (const StoredKey& k : core::SettingsSchema()) {
        std::string def;
        switch (k.kind) {
        case StoredKind::Integer:
            def = std::to_string(k.number);
            break;
        case StoredKind::Flag:
            def = k.number ? "1" : "0";
            break;
        case StoredKind::Text:
            def = k.text;
            break;
        case StoredKind::DateTime:
            // The default date is zero, which is midnight of this day, and midnight is stored
            // without a time.
            def = "30.12.1899";
            break;
        }
        // The fallback differs from the defaults, so an absent key cannot pass for an empty text.
        EXPECT_EQ(ini.ReadString(k.section, k.key, "(missing)"), def) << k.section << "/" << k.key;
    }
}

} // namespace zelk::test
