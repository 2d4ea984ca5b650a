#include <gtest/gtest.h>

#include "backends/linux/X11KeySyms.h"
#include "backends/qt/VirtualKeys.h"
#include "platform/KeyPlaces.h"

namespace {

using namespace zelk;

// Both backends read the one table: a key the hot keys grab by its place is
// the key the windows read at that place, and no place or key is listed twice.
TEST(KeyPlaces, BothBackendsFindAKeyByTheSamePlace) {
    constexpr int kNotAQtKey = 0x0419; // Cyrillic "Й": Qt names no virtual key for it
    for (const platform::KeyPlace& p : platform::kKeyPlaces) {
        EXPECT_EQ(platform::virtualKeyAtPlace(p.x11Code), p.virtualKey) << int{p.x11Code};
        EXPECT_EQ(platform::placeOfVirtualKey(p.virtualKey), p.x11Code) << p.virtualKey;
        EXPECT_EQ(qt::virtualKeyFromQt(kNotAQtKey, Qt::NoModifier, p.x11Code), p.virtualKey)
            << int{p.x11Code};
        // The grabs look up only letters and digits by place; the rest by keysym.
        const bool byPlace = vk::isLetter(p.virtualKey) || vk::isDigit(p.virtualKey);
        EXPECT_EQ(linux_backend::x11KeyCodeByPlace(p.virtualKey), byPlace ? p.x11Code : 0)
            << p.virtualKey;
    }
}

// Every code Qt has a key for comes back as itself, the pad's by the pad's modifier.
TEST(KeyPlaces, EveryCodeWithAQtKeyComesBackFromIt) {
    int mapped = 0;
    for (int code = 1; code < 256; ++code) {
        const int qtKey = qt::qtKeyFromVirtualKey(code);
        if (qtKey == 0) continue;
        ++mapped;
        const auto modifiers = qt::isKeypadVirtualKey(code) ? Qt::KeypadModifier : Qt::NoModifier;
        EXPECT_EQ(qt::virtualKeyFromQt(qtKey, modifiers), code) << code;
    }
    EXPECT_GT(mapped, 100);
}

} // namespace
