// Entry: the real backends wired under the windows. The command line is not
// read (Qt takes only its own options from it).
#include <QApplication>

#include <exception>
#include <memory>

#include "app/CreateWindows.h"
#include "app/Globals.h"
#include "app/MprisBridge.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "backends/audio/LazyAudioBackend.h"
#include "backends/linux/LocalSocketInstanceGuard.h"
#include "backends/linux/LogindPowerOff.h"
#include "backends/linux/MprisService.h"
#include "backends/linux/ProcExecutablePath.h"
#include "backends/linux/SignalSessionEnd.h"
#include "backends/linux/X11GlobalHotKeys.h"
#include "backends/linux/XdgShellIntegration.h"
#include "backends/qt/QtKeyNames.h"
#include "backends/qt/QtPlatform.h"
#include "platform/Platform.h"
#include "toolkit/Application.h"

int main(int argc, char** argv) {
    using namespace zelk;
    // The windows are small and the marquee repaints a strip 33 times a
    // second: plain image uploads cost less than shared memory's completion
    // round trip, which wakes the program twice more per frame.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("zelkmusic");
    QApplication::setApplicationDisplayName(texts::AppTitle);
    QApplication::setDesktopFileName("ZelkMusic");

    // A second start asks the first to come forward and ends, showing nothing.
    linux_backend::LocalSocketInstanceGuard guard;
    if (!guard.tryBecomePrimary(texts::AppTitle)) return 0;

    linux_backend::ProcExecutablePath exe;
    audio::LazyAudioBackend audio(audio::audioModuleFor(exe.folder()));
    qt::QtPlatform qtPlatform;
    linux_backend::XdgShellIntegration shell;
    linux_backend::SignalSessionEnd session(&qapp);
    linux_backend::LogindPowerOff power;
    platform::Platform platform{qtPlatform.loop(),
                                qtPlatform.dialogs(),
                                qtPlatform.desktop(),
                                qtPlatform.renderer(),
                                audio.media(),
                                audio.outputLevel(),
                                &shell,
                                &session,
                                &power,
                                exe.path()};
    platform.infoMedia = &audio.infoMedia();
    qt::QtKeyNames keyNames;
    platform.keyNames = &keyNames;
    // Key grabs exist on X11 only; elsewhere the media keys come through MPRIS.
    std::unique_ptr<linux_backend::X11GlobalHotKeys> hotKeys;
    if (QGuiApplication::platformName() == "xcb") {
        hotKeys = std::make_unique<linux_backend::X11GlobalHotKeys>();
        platform.hotKeys = hotKeys.get();
    }

    Application app(platform);
    try {
        CreateWindows(app);
    } catch (const std::exception& e) {
        // An error while the windows are made ends the program after the box.
        app.ShowException(e.what());
        return 1;
    }
    // A second start: the launcher clicked again brings the player back,
    // also out of the tray.
    guard.onActivateRequest([&app] {
        // From the tray, or just forward: the main window or, in mini mode,
        // the mini player ends up in front either way.
        app.Dispatch([] {
            if (Plor) Plor->TrayRestore();
        });
    });
    session.onSessionEnd([&app] { app.Dispatch([] { Plor->SessionEnding(); }); });
    // Desktop media keys, panels and phones; without a session bus, nothing.
    MprisBridge mprisPlayer(app);
    auto mpris = std::make_unique<linux_backend::MprisService>(mprisPlayer);

    // The audio module (SDL, mpg123) loads at the first open: a player that
    // plays nothing never maps it.
    const int code = app.Run();
    mpris.reset();
    app.DestroyForms();
    return code;
}
