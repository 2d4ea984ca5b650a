#include "wiring/CreateWindows.h"

#include "app/Globals.h"
#include "app/MainConcerns.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"
#include "shell/InfoWindows.h"
#include "shell/MainWindowMouse.h"
#include "shell/MiniPlayerSwitch.h"
#include "shell/TrayHiding.h"
#include "shell/Unit4.h"
#include "shell/Unit5.h"
#include "shell/Unit6.h"

namespace zelk {

namespace {

MainConcerns makeMainConcerns([[maybe_unused]] TPlor& plor) {
    MainConcerns concerns;
    // playback/

    // options/

    // shell/
    concerns.tray = std::make_unique<TrayHiding>(plor);
    concerns.mouse = std::make_unique<MainWindowMouse>(plor);
    concerns.miniSwitch = std::make_unique<MiniPlayerSwitch>(plor);
    concerns.infoWindows = std::make_unique<InfoWindows>();

    // playlist/

    // wiring/

    return concerns;
}

} // namespace

void CreateWindows(Application& app) {
    app.Title = texts::AppTitle;
    app.CreateForm(Plor, MainConcernsFactory(makeMainConcerns));
    app.CreateForm(PlayList);
    app.CreateForm(Options);
    app.CreateForm(Info);
    app.CreateForm(InfoTrack);
    app.CreateForm(MiniPlayer);
}

} // namespace zelk
