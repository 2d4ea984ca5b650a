/*
 * Checks the names QtKeyNames gives to virtual key codes: some exactly, some only for being there,
 * and the rest by their width in the application font.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>

#include "backends/qt/QtKeyNames.h"
#include "qt_app_fixture.h"

namespace {

TEST(QtKeyNames, PadOperatorsModifiersAndUnknownKeys) {
    zelk::test::qtApp();
    const zelk::qt::QtKeyNames names;
    struct {
        int vk;
        const char* name;
    } cases[] = {{106, "Num *"}, {107, "Num +"}, {109, "Num -"}, {16, "Shift"},
                 {17, "Ctrl"},   {179, "Play"},  {255, ""},      {0, ""}};
    for (auto& c : cases)
        EXPECT_EQ(names.keyName(c.vk), c.name) << c.vk;
    // Only that a name exists is asked here, not which one.
    for (int vk : {186, 187, 220, 222})
        EXPECT_FALSE(names.keyName(vk).empty()) << vk;
}

// A name box is 62 pixels wide; its frame and padding leave about 52. The
// player's own names ("Right", "PgDn", "F24") are shorter still.
TEST(QtKeyNames, EveryNameFitsANameBox) {
    zelk::test::qtApp();
    const zelk::qt::QtKeyNames names;
    const QFontMetrics fm(QApplication::font());
    // The codes the loop skips, among them 48 to 57 for the digits, 65 to 90 for the letters and
    // 112 to 135 for F1 to F24.
    auto ownName = [](int vk) {
        return vk == 8 || vk == 9 || vk == 13 || vk == 27 || (vk >= 32 && vk <= 40) || vk == 45 ||
               vk == 46 || (vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90) ||
               (vk >= 96 && vk <= 105) || (vk >= 112 && vk <= 135);
    };
    for (int vk = 1; vk < 256; ++vk) {
        if (ownName(vk)) continue;
        const QString name = QString::fromStdString(names.keyName(vk));
        // An empty name measures 0 and passes.
        EXPECT_LE(fm.horizontalAdvance(name), 50) << vk << " " << name.toStdString();
    }
}

} // namespace
