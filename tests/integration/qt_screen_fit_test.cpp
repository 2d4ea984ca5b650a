/*
 * Runs a table of window rectangles through fitOnScreens(), one test per row, and compares each
 * result with the expected top-left corner. The rows pin down one rule: a window with at least
 * half of itself visible stays as stored, and one showing less is moved into the area panels leave
 * free.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "backends/qt/ScreenFit.h"

namespace zelk::qt {
namespace {

struct Case {
    const char* what;
    std::vector<ScreenArea> screens;
    QRect window;
    QPoint expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a parameter is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class ScreenFitTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenFitTest, BringsBackOnlyWhatLiesMostlyOffEveryScreen) {
    const Case& c = GetParam();
    EXPECT_EQ(fitOnScreens(c.window, c.screens), c.expected) << c.what;
}

const QRect kLeft(0, 0, 1280, 800);
const QRect kRight(1280, 0, 1280, 800);
const ScreenArea kOne{kLeft, kLeft};
// A panel along the top of the left screen.
const ScreenArea kPanelled{kLeft, QRect(0, 24, 1280, 776)};
const std::vector<ScreenArea> kTwo{{kLeft, kLeft}, {kRight, kRight}};

// A moved window stops at the nearest edge: 1280 - 290 = 990 across, 24 + 776 - 95 = 705 down. At
// x = 1251 only 29 of its 290 pixels show, so it moves; at 1135 exactly 145 show, so it stays.
// With no screens the stored corner comes back.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenFitTest,
    ::testing::Values(
        Case{"on the screen: as stored", {kOne}, QRect(200, 110, 290, 95), QPoint(200, 110)},
        Case{"wholly right of a smaller screen",
             {kOne},
             QRect(1700, 200, 290, 95),
             QPoint(990, 200)},
        Case{"a sliver on the screen", {kOne}, QRect(1251, 200, 290, 95), QPoint(990, 200)},
        Case{"half on the screen stays", {kOne}, QRect(1135, 200, 290, 95), QPoint(1135, 200)},
        Case{"above and left of it", {kOne}, QRect(-400, -300, 290, 95), QPoint(0, 0)},
        Case{"below it, into the part panels leave free",
             {kPanelled},
             QRect(100, 900, 290, 95),
             QPoint(100, 705)},
        Case{"above it, below the panel", {kPanelled}, QRect(100, -90, 290, 95), QPoint(100, 24)},
        Case{"partly under a panel stays", {kPanelled}, QRect(100, 0, 290, 95), QPoint(100, 0)},
        Case{"on the second screen: as stored", kTwo, QRect(1700, 200, 290, 95), QPoint(1700, 200)},
        Case{"across both screens stays", kTwo, QRect(1200, 200, 290, 95), QPoint(1200, 200)},
        Case{"below the right screen goes onto it", kTwo, QRect(2000, 1500, 290, 95),
             QPoint(2000, 705)},
        Case{"mostly above the left screen goes onto it", kTwo, QRect(100, -80, 290, 95),
             QPoint(100, 0)},
        Case{"larger than the screen keeps its corner on it",
             {kOne},
             QRect(2000, 2000, 1500, 900),
             QPoint(0, 0)},
        Case{"no screens known", {}, QRect(1700, 200, 290, 95), QPoint(1700, 200)}));

} // namespace
} // namespace zelk::qt
