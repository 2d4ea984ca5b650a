#pragma once
#include <QApplication>
#include <QStyle>

#include "backends/qt/Style.h"
#include "qt_test_platform.h"
#include "support/TempFolder.h"
#include "wiring/CreateWindows.h"

namespace zelk::test {

// The player's six windows on the Qt renderer, with the player's style, and
// the executable (so its settings) in a fresh folder.
struct QtWindowsHarness {
    QtWindowsHarness() {
        h.platform.exePath = dir.file("zelkmusic");
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(qt::palette());
        qApp->setStyleSheet(qt::styleSheet());
        CreateWindows(h.app);
    }
    ~QtWindowsHarness() {
        h.app.DestroyForms();
        qApp->setStyleSheet(QString());
    }
    QtWindowsHarness(const QtWindowsHarness&) = delete;
    QtWindowsHarness& operator=(const QtWindowsHarness&) = delete;

    TempFolder dir;
    QtHarness h;
};

} // namespace zelk::test
