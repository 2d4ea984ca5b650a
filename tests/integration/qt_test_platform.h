#pragma once
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "backends/linux/PosixFileSystem.h"
#include "backends/qt/QtEventLoop.h"
#include "backends/qt/QtRenderer.h"
#include "backends/qt/Resources.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/MediaDevice.h"
#include "platform/Platform.h"
#include "qt_app_fixture.h"
#include "support/NullDevices.h"
#include "toolkit/Application.h"

namespace zelk::test {

// Boxes are recorded, never shown.
class RecordingDialogs : public NoDialogs {
public:
    // Returns at once with OK whatever buttons were asked for; texts[i] and captions[i] belong to
    // the same box.
    platform::MsgResult messageBox(const std::string& text, const std::string& caption,
                                   platform::MsgButtons, platform::MsgIcon) override {
        texts.push_back(text);
        captions.push_back(caption);
        return platform::MsgResult::OK;
    }
    std::vector<std::string> texts, captions;
};

// An application whose forms are shown by the Qt renderer, on Qt's loop.
struct QtHarness {
    QtHarness() {
        qtApp();
        qt::initResources();
        app.Title = "Zelk music";
        platform.files = &files;
    }
    linux_backend::PosixFileSystem files;
    RecordingDialogs dialogs;
    NoDesktop desktop;
    NoMedia media;
    NoOutput output;
    qt::QtEventLoop loop;
    qt::QtRenderer renderer;
    // Members are built in declaration order, so this must stay below the services it takes and
    // above the application.
    platform::Platform platform{loop,   dialogs, desktop, renderer, media,
                                output, nullptr, nullptr, nullptr,  {}};
    Application app{platform};
};

// The offset moves only the global position: local (5,5) in a widget at screen (100,100) with
// offset (3,0) reports global (108,105).
inline void sendMouse(QWidget* target, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton, QPoint globalOffset = {}) {
    // A release reports no button as held. A move reports the button as held but not as its cause,
    // which makes it a drag.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(target->mapToGlobal(at) + globalOffset),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &e);
}

inline void click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(target, QEvent::MouseButtonPress, at, button);
    sendMouse(target, QEvent::MouseButtonRelease, at, button);
}

} // namespace zelk::test
