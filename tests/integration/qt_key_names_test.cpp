#include <gtest/gtest.h>

#include "backends/qt/QtKeyNames.h"
#include "qt_app_fixture.h"

namespace {

TEST(QtKeyNames, PadOperatorsModifiersAndUnknownKeys) {
    zelk::test::qtApp();
    const zelk::qt::QtKeyNames names;
    struct {
        int vk;
        const char* name;
    } cases[] = {{106, "Num *"}, {107, "Num +"}, {109, "Num -"}, {111, "Num /"},
                 {16, "Shift"},  {255, ""},      {0, ""}};
    for (auto& c : cases)
        EXPECT_EQ(names.keyName(c.vk), c.name) << c.vk;
    // Keys the player does not name itself still get a name of their own.
    for (int vk : {17, 18, 176, 179, 186, 220})
        EXPECT_FALSE(names.keyName(vk).empty()) << vk;
}

} // namespace
