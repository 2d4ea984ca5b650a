#pragma once
#include <QTranslator>

#include "backends/qt/QtDesktop.h"
#include "backends/qt/QtDialogs.h"
#include "backends/qt/QtEventLoop.h"
#include "backends/qt/QtRenderer.h"

namespace zelk::qt {

// The Qt half of the platform, for main: made once the QApplication exists,
// destroyed before it. Sets the application's look and keeps it running
// while every window is hidden (the player lives on in the tray).
class QtPlatform {
public:
    QtPlatform();
    ~QtPlatform();
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    QtEventLoop& loop() { return loop_; }
    QtDialogs& dialogs() { return dialogs_; }
    QtDesktop& desktop() { return desktop_; }
    QtRenderer& renderer() { return renderer_; }

private:
    QTranslator translator_;
    QtEventLoop loop_;
    QtDialogs dialogs_;
    QtDesktop desktop_;
    QtRenderer renderer_{&desktop_};
};

} // namespace zelk::qt
