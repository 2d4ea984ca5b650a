#pragma once
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

class QObject;

namespace zelk::qt {

// One screen: all of it, and the part panels leave free.
struct ScreenArea {
    QRect whole;
    QRect free;
};

// Where a window goes so that the user can reach it: where it stands while at
// least half of it lies on the screens, else moved the shortest way into the
// free part of the screen nearest to it. No screens: where it stands.
QPoint fitOnScreens(const QRect& window, const std::vector<ScreenArea>& screens);

// The screens Qt knows now.
std::vector<ScreenArea> currentScreens();

// Runs `changed` (once per turn of the loop, while `context` lives) after a
// screen goes, comes or changes its size.
void watchScreens(QObject& context, std::function<void()> changed);

} // namespace zelk::qt
