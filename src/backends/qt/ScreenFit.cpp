/*
 * Decides where a window goes when screens come, go or shrink, working in whole rectangles and
 * pixel counts. The caller passes the window and a list such as the one currentScreens() takes
 * from Qt, so fitOnScreens() itself asks Qt for nothing and moves nothing: it returns a top-left
 * corner. watchScreens() supplies the moment to ask again, through a timer owned by the context
 * object.
 */
#include "backends/qt/ScreenFit.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace zelk::qt {
namespace {

// A region's rectangles don't overlap, so their areas add up without counting a pixel twice.
qint64 areaOf(const QRegion& region) {
    qint64 sum = 0;
    for (const QRect& r : region)
        sum += qint64(r.width()) * r.height();
    return sum;
}

// Squared distance between two rectangles (0 when they touch or overlap).
qint64 distance(const QRect& a, const QRect& b) {
    // QRect::right() is the last column inside, hence the extra 1: an edge at 99 and a neighbour
    // starting at 100 are 0 apart, one starting at 110 is 10 apart.
    const qint64 dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const qint64 dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return dx * dx + dy * dy;
}

// The screen holding most of the window, else the one nearest to it.
const ScreenArea& nearest(const QRect& window, const std::vector<ScreenArea>& screens) {
    const ScreenArea* best = &screens.front();
    // Below any real area, so the first screen is taken even when it shares nothing with the
    // window. Among equal areas, typically all 0, the smaller distance wins, and a full tie keeps
    // the earlier screen.
    qint64 bestShared = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const ScreenArea& s : screens) {
        const QRect shared = s.whole.intersected(window);
        const qint64 area = shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
        const qint64 d = distance(window, s.whole);
        if (area > bestShared || (area == bestShared && d < bestDistance)) {
            best = &s;
            bestShared = area;
            bestDistance = d;
        }
    }
    return *best;
}

// With size 400 in an area from 0 of length 1920, a position of 1900 becomes 1520.
int clampInto(int at, int size, int start, int length) {
    // A window larger than the area keeps its left or top edge on it.
    return std::max(start, std::min(at, start + length - size));
}

} // namespace

QPoint fitOnScreens(const QRect& window, const std::vector<ScreenArea>& screens) {
    if (screens.empty() || window.isEmpty()) return window.topLeft();
    QRegion on;
    for (const ScreenArea& s : screens)
        on += s.whole;
    const qint64 whole = qint64(window.width()) * window.height();
    // Doubling avoids a fraction: a window of 400 × 300 has 120000 pixels and stays with 60000 of
    // them visible.
    if (2 * areaOf(on.intersected(window)) >= whole) return window.topLeft();
    const ScreenArea& target = nearest(window, screens);
    const QRect area = target.free.isEmpty() ? target.whole : target.free;
    return {clampInto(window.x(), window.width(), area.x(), area.width()),
            clampInto(window.y(), window.height(), area.y(), area.height())};
}

std::vector<ScreenArea> currentScreens() {
    std::vector<ScreenArea> areas;
    for (QScreen* s : QGuiApplication::screens())
        areas.push_back({s->geometry(), s->availableGeometry()});
    return areas;
}

void watchScreens(QObject& context, std::function<void()> changed) {
    // Several signals come for one change (a screen gone, the others resized):
    // one call after them all.
    auto* pending = new QTimer(&context);
    // Starting a running timer restarts it, so a burst of signals ends in one timeout.
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, &context, std::move(changed));
    auto follow = [pending](QScreen* s) {
        QObject::connect(s, &QScreen::geometryChanged, pending, qOverload<>(&QTimer::start));
        QObject::connect(s, &QScreen::availableGeometryChanged, pending,
                         qOverload<>(&QTimer::start));
    };
    for (QScreen* s : QGuiApplication::screens())
        follow(s);
    auto* app = qGuiApp;
    QObject::connect(app, &QGuiApplication::screenAdded, pending, [pending, follow](QScreen* s) {
        follow(s);
        pending->start();
    });
    QObject::connect(app, &QGuiApplication::screenRemoved, pending,
                     [pending] { pending->start(); });
}

} // namespace zelk::qt
