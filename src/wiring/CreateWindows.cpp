#include "wiring/CreateWindows.h"

#include "app/Globals.h"
#include "app/MainConcerns.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playback/EndOfTrack.h"
#include "playback/ListTransport.h"
#include "playback/TrackPosition.h"
#include "playback/Transport.h"
#include "playback/VolumeControl.h"
#include "playlist/Unit2.h"
#include "shell/Unit4.h"
#include "shell/Unit5.h"
#include "shell/Unit6.h"

namespace zelk {

namespace {

MainConcerns makeMainConcerns([[maybe_unused]] TPlor& plor) {
    MainConcerns concerns;
    // playback/
    auto transport = std::make_unique<Transport>(plor);
    concerns.endOfTrack = std::make_unique<EndOfTrack>(plor, *transport);
    concerns.transport = std::move(transport);
    concerns.listTransport = std::make_unique<ListTransport>(plor);
    concerns.position = std::make_unique<TrackPosition>(plor);
    concerns.volume = std::make_unique<VolumeControl>(plor);

    // options/

    // shell/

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
