/*
 * Reaches the play-list window through Plor and throws while either window is missing, so a caller
 * gets a usable reference.
 */
#include "app/ListWindow.h"

#include <stdexcept>

#include "app/Globals.h"
#include "app/Unit1.h"

namespace zelk {

ListWindow& TrackList() {
    ListWindow* list = Plor ? Plor->TrackListWindow() : nullptr;
    if (!list) throw std::logic_error("the play-list window is not made yet");
    return *list;
}

} // namespace zelk
