/*
 * Checks the translation between Qt keys and virtual key codes. Tables of pairs drive the tests:
 * ordinary keys and number pad keys are checked in both directions, while alternative names and
 * shifted symbols are checked from Qt only. The remaining cases add a native key code for letters
 * of another layout, and expect 0 where there is no counterpart.
 */
#include <gtest/gtest.h>

#include "backends/qt/VirtualKeys.h"

namespace {

using zelk::qt::qtKeyFromVirtualKey;
using zelk::qt::virtualKeyFromQt;

// The code is a plain int, so a row may give a digit key as a character: '1' is 49.
struct KeyCase {
    int qtKey;
    int vk;
};

// Keys that map both ways.
const KeyCase kBothWays[] = {
    {Qt::Key_A, 65},
    {Qt::Key_Q, 81},
    {Qt::Key_Z, 90},
    {Qt::Key_0, 48},
    {Qt::Key_9, 57},
    {Qt::Key_F1, 112},
    {Qt::Key_F12, 123},
    {Qt::Key_F24, 135},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Return, 13},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_Delete, 46},
    {Qt::Key_Insert, 45},
    {Qt::Key_Home, 36},
    {Qt::Key_End, 35},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_Tab, 9},
    {Qt::Key_Backspace, 8},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_MediaNext, 176},
    {Qt::Key_MediaPrevious, 177},
    {Qt::Key_MediaStop, 178},
    {Qt::Key_MediaTogglePlayPause, 179},
    {Qt::Key_VolumeMute, 173},
    {Qt::Key_VolumeDown, 174},
    {Qt::Key_VolumeUp, 175},
    {Qt::Key_Minus, 189},
    {Qt::Key_Equal, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_Apostrophe, 222},
};

// Going back yields a single Qt key per code, so a row belongs in this table only if its code
// appears once: 13 is listed with Key_Return, and Key_Enter is tested elsewhere.
TEST(QtVirtualKeys, MapBothWays) {
    for (const auto& c : kBothWays) {
        EXPECT_EQ(virtualKeyFromQt(c.qtKey), c.vk) << "Qt key 0x" << std::hex << c.qtKey;
        EXPECT_EQ(qtKeyFromVirtualKey(c.vk), c.qtKey) << "vk " << c.vk;
    }
}

TEST(QtVirtualKeys, NumberPadGivesPadCodes) {
    for (int d = 0; d <= 9; ++d) {
        // Qt uses the same key for both sets of digits and only the modifier tells them apart:
        // Key_5 is 53 in the row and 101 on the pad. The way back loses that, as 101 gives plain
        // Key_5.
        EXPECT_EQ(virtualKeyFromQt(Qt::Key_0 + d, Qt::KeypadModifier), 96 + d);
        EXPECT_EQ(qtKeyFromVirtualKey(96 + d), Qt::Key_0 + d);
    }
    // Minus, period and slash also stand in the first table with other codes. Key_Minus is 189
    // without the keypad modifier and 109 with it, and both codes lead back to Key_Minus.
    const KeyCase ops[] = {{Qt::Key_Asterisk, 106},
                           {Qt::Key_Plus, 107},
                           {Qt::Key_Minus, 109},
                           {Qt::Key_Period, 110},
                           {Qt::Key_Slash, 111}};
    for (const auto& c : ops) {
        EXPECT_EQ(virtualKeyFromQt(c.qtKey, Qt::KeypadModifier), c.vk);
        EXPECT_EQ(qtKeyFromVirtualKey(c.vk), c.qtKey);
    }
    // The pad's Enter and, with Num Lock off, its arrows are the ordinary keys.
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_Enter, Qt::KeypadModifier), 13);
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_Home, Qt::KeypadModifier), 36);
}

// Several Qt keys share one code here, so only this direction can be checked: 179 leads back to
// Key_MediaTogglePlayPause, not to Key_MediaPlay.
TEST(QtVirtualKeys, OtherNamesAndShiftedSymbolsGiveTheirKey) {
    const KeyCase cases[] = {
        {Qt::Key_Enter, 13},       {Qt::Key_Backtab, 9},      {Qt::Key_MediaPlay, 179},
        {Qt::Key_MediaPause, 179}, {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},
        {Qt::Key_ParenRight, '0'}, {Qt::Key_Underscore, 189}, {Qt::Key_Plus, 187},
        {Qt::Key_Question, 191},   {Qt::Key_Colon, 186},
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualKeyFromQt(c.qtKey), c.vk) << std::hex << c.qtKey;
}

TEST(QtVirtualKeys, LettersOfAnotherLayoutGoByTheirPlace) {
    // Russian "Й" sits on Q (X11 key code 24), "Я" on Z (52), "1" row at 10.
    EXPECT_EQ(virtualKeyFromQt(0x0419, Qt::NoModifier, 24), 'Q');
    EXPECT_EQ(virtualKeyFromQt(0x042F, Qt::NoModifier, 52), 'Z');
    // Place 47 gives 186, the code the first table pairs with Key_Semicolon.
    EXPECT_EQ(virtualKeyFromQt(0x0416, Qt::NoModifier, 47), 186);
    // The same letter as in the first check, but without a key code there is no place to go by.
    EXPECT_EQ(virtualKeyFromQt(0x0419), 0);
}

// Zero means "no such key" in both directions. 108 lies between the pad codes 107 and 109, so a
// mapping by range must leave it out.
TEST(QtVirtualKeys, UnknownKeysGiveZero) {
    EXPECT_EQ(virtualKeyFromQt(Qt::Key_unknown), 0);
    EXPECT_EQ(virtualKeyFromQt(0), 0);
    EXPECT_EQ(qtKeyFromVirtualKey(0), 0);
    EXPECT_EQ(qtKeyFromVirtualKey(255), 0);
    EXPECT_EQ(qtKeyFromVirtualKey(108), 0);
}

} // namespace
