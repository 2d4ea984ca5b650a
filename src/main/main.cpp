// Entry: the real backends wired under the windows. Of the command line --help
// and --version are answered at once, Qt takes its own options, and the paths
// left are opened (GivenPaths).
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/GivenPaths.h"
#include "app/Globals.h"
#include "app/InfoOptions.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "backends/audio/LazyAudioBackend.h"
#include "backends/linux/LocalSocketInstanceGuard.h"
#include "backends/linux/LogindPowerOff.h"
#include "backends/linux/MprisService.h"
#include "backends/linux/PortalGlobalHotKeys.h"
#include "backends/linux/PosixFileSystem.h"
#include "backends/linux/ProcExecutablePath.h"
#include "backends/linux/SignalSessionEnd.h"
#include "backends/linux/X11GlobalHotKeys.h"
#include "backends/linux/XdgShellIntegration.h"
#include "backends/qt/FontConfigWarmUp.h"
#include "backends/qt/PlatformChoice.h"
#include "backends/qt/QtKeyNames.h"
#include "backends/qt/QtPlatform.h"
#include "backends/tags/TrackTagFile.h"
#include "platform/GlobalHotKeys.h"
#include "platform/Platform.h"
#include "toolkit/Application.h"
#include "wiring/CreateWindows.h"
#include "wiring/MprisBridge.h"

int main(int argc, char** argv) {
    using namespace zelk;
    // Answered before Qt, the settings or the instance socket are touched.
    if (const InfoOption info = InfoOptionOf(argc, argv); info != InfoOption::None) {
        const std::string text = InfoText(info);
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
        return written && std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    // The windows are small and the marquee repaints a strip 33 times a
    // second: plain image uploads cost less than shared memory's completion
    // round trip, which wakes the program twice more per frame.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // On Xwayland too the windows are X clients. Only for Qt's own start: what
    // the program might launch sees the user's environment.
    const auto forced = qt::platformToForce(
        [](std::string_view name) {
            const char* value = std::getenv(std::string(name).c_str());
            return std::string(value ? value : "");
        },
        std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    if (forced) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*forced));
    // Fontconfig's load, beside the display's connection and Qt's plugins.
    // Qt's X11 start takes a launcher's startup id out of the environment:
    // with one given, the load starts after it.
    qt::FontConfigWarmUp fonts;
    if (!qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID")) fonts.start();
    QApplication qapp(argc, argv);
    fonts.start();
    QApplication::setApplicationName("zelkmusic");
    QApplication::setApplicationDisplayName(texts::AppTitle);
    QApplication::setDesktopFileName("ZelkMusic");

    // A second start asks the first to come forward, hands it its paths and
    // ends, showing nothing.
    const std::vector<std::string> given = GivenPaths(argc, argv);
    linux_backend::LocalSocketInstanceGuard guard;
    if (!guard.tryBecomePrimary(texts::AppTitle, given)) return 0;

    linux_backend::ProcExecutablePath exe;
    linux_backend::PosixFileSystem files;
    audio::LazyAudioBackend audio(audio::audioModuleFor(files, exe.folder()));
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
    platform.files = &files;
    qt::QtKeyNames keyNames;
    platform.keyNames = &keyNames;
    // Key grabs exist on X11 only; elsewhere the desktop portal's shortcuts
    // where it has them, else none. The media keys come through MPRIS anyway.
    std::unique_ptr<platform::GlobalHotKeys> hotKeys;
    if (QGuiApplication::platformName() == "xcb")
        hotKeys = std::make_unique<linux_backend::X11GlobalHotKeys>();
    else
        hotKeys = linux_backend::PortalGlobalHotKeys::create();
    platform.hotKeys = hotKeys.get();

    Application app(platform);
    fonts.wait();
    if (forced) qunsetenv("QT_QPA_PLATFORM");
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
    guard.onOpenRequest([&app](const std::vector<std::string>& paths, std::size_t leftOut) {
        app.Dispatch([&paths, leftOut] {
            if (Plor) Plor->OpenGivenPaths(paths, leftOut);
        });
    });
    // After the deferred start-up's own restoring, so that they win.
    app.Dispatch([&given] { Plor->OpenGivenPaths(given); });
    session.onSessionEnd([&app] { app.Dispatch([] { Plor->SessionEnding(); }); });
    // Desktop media keys, panels and phones; without a session bus, nothing.
    // Joining the bus waits on it, so it comes once the main window is shown.
    const tags::FileTagReader trackTags;
    MprisBridge mprisPlayer(app, &trackTags);
    std::unique_ptr<linux_backend::MprisService> mpris;
    platform.loop.post([&mpris, &mprisPlayer] {
        mpris = std::make_unique<linux_backend::MprisService>(mprisPlayer);
    });

    // The audio module (SDL, mpg123) loads at the first open: a player that
    // plays nothing never maps it.
    const int code = app.Run();
    mpris.reset();
    app.DestroyForms();
    return code;
}
