/*
 * Sets the application's title and creates the six windows, the main one first. Along with the
 * main window goes a factory, makeMainConcerns, which takes that window and returns a bundle of
 * separately built handlers for playback, options, shell, play list and wiring. The other windows
 * are created without a factory.
 */
#include "wiring/CreateWindows.h"

#include "app/Globals.h"
#include "app/MainConcerns.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "options/GlobalKeys.h"
#include "options/KeyHints.h"
#include "options/OptionDialogValues.h"
#include "options/TimedAction.h"
#include "options/Unit3.h"
#include "options/WindowKeys.h"
#include "playback/EndOfTrack.h"
#include "playback/ListTransport.h"
#include "playback/TrackPosition.h"
#include "playback/Transport.h"
#include "playback/VolumeControl.h"
#include "playlist/ListFileMenu.h"
#include "playlist/Unit2.h"
#include "shell/InfoWindows.h"
#include "shell/MainWindowMouse.h"
#include "shell/MiniPlayerSwitch.h"
#include "shell/TrayHiding.h"
#include "shell/Unit4.h"
#include "shell/Unit5.h"
#include "shell/Unit6.h"
#include "wiring/Shutdown.h"
#include "wiring/StartUp.h"
#include "wiring/WindowToggles.h"

namespace zelk {

namespace {

// The bundle owns each handler through a unique_ptr. StartUp and Shutdown keep the reference to
// plor, so the window must outlive them. The factory is handed over with the first window, before
// PlayList and Options are created, so a handler's constructor must not rely on those globals.
MainConcerns makeMainConcerns(TPlor& plor) {
    MainConcerns concerns;
    // playback/
    concerns.transport = std::make_unique<Transport>(plor);
    concerns.endOfTrack = std::make_unique<EndOfTrack>(plor);
    concerns.listTransport = std::make_unique<ListTransport>(plor);
    concerns.position = std::make_unique<TrackPosition>(plor);
    concerns.volume = std::make_unique<VolumeControl>(plor);

    // options/
    concerns.options = std::make_unique<OptionDialogValues>();
    concerns.windowKeys = std::make_unique<WindowKeys>(plor);
    concerns.globalKeys = std::make_unique<GlobalKeys>(plor);
    concerns.keyHints = std::make_unique<KeyHints>(plor);
    concerns.timedAction = std::make_unique<TimedAction>(plor);

    // shell/
    concerns.tray = std::make_unique<TrayHiding>(plor);
    concerns.mouse = std::make_unique<MainWindowMouse>(plor);
    concerns.miniSwitch = std::make_unique<MiniPlayerSwitch>(plor);
    concerns.infoWindows = std::make_unique<InfoWindows>();

    // playlist/
    concerns.listFiles = std::make_unique<ListFileMenu>();

    // wiring/
    concerns.startUp = std::make_unique<StartUp>(plor);
    // One instance has to serve the exit command, the close query and the session's end: its flags
    // are what stops the closing steps from running twice.
    concerns.shutdown = std::make_unique<Shutdown>(plor);
    // Takes no window, as it looks up Options and PlayList through the globals at each call.
    concerns.windowCommands = std::make_unique<WindowToggles>();

    return concerns;
}

} // namespace

void CreateWindows(Application& app) {
    app.Title = texts::AppTitle;
    // StartUp's deferred step uses PlayList and Options, which do not exist yet here; it runs
    // later, from the event loop.
    app.CreateForm(Plor, MainConcernsFactory(makeMainConcerns));
    app.CreateForm(PlayList);
    app.CreateForm(Options);
    app.CreateForm(Info);
    app.CreateForm(InfoTrack);
    app.CreateForm(MiniPlayer);
}

} // namespace zelk
