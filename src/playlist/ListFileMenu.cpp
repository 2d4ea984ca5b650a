/*
 * Passes the two list commands on to the global play-list window, which must exist by then.
 */
#include "playlist/ListFileMenu.h"

#include "app/Globals.h"
#include "playlist/Unit2.h"

namespace zelk {

void ListFileMenu::OpenList() {
    PlayList->OpenPlayListFile(TPlayList::CounterRefresh::PerTrack);
}

void ListFileMenu::SaveList() {
    PlayList->SavePlayListFile();
}

} // namespace zelk
