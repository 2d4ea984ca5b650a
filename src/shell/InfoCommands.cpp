// The commands of the main and play-list windows for the track properties and the about box.
#include "app/Globals.h"
#include "app/Unit1.h"
#include "playlist/Unit2.h"
#include "shell/Unit4.h"
#include "shell/Unit5.h"

namespace zelk {

void TPlor::TrackInfoExecute() {
    InfoTrack->ShowTrackProperties();
}

void TPlor::BInfoExecute() {
    Info->Show();
}

void TPlayList::C7Click() {
    InfoTrack->ShowTrackProperties();
}

void TPlayList::C9Click() {
    Info->Show();
}

} // namespace zelk
