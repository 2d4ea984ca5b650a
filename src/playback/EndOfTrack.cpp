#include <string>

#include "app/EndOfList.h"
#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "playback/TransportSets.h"

namespace zelk {

void TPlor::Timer1Timer() {
    ReportOutputLoss();
    auto& list = TrackList().Tracks();
    const int i = list.ItemIndex();
    const int n = list.Items.Count();
    if (Media.Position() != Media.Length()) return;

    if (i < n - 1) {
        // The next row is opened unchecked, and quietly: no message here. The
        // playing set is already shown; a failure shows the stopped set, so the
        // error comes once, not once per tick.
        list.SetItemIndex(i + 1);
        const TListItem& row = list.Items[i + 1];
        OpenAndPlay(row.SubItems.empty() ? std::string() : row.SubItems.front(), true);
        TrackName.SetCaption(row.Caption);
        TrackList().UpdateNumTrack();
        return;
    }

    switch (option_values::EndOfListChoice()) {
    case EndOfList::Nothing:
        StopExecute();
        break;
    case EndOfList::ToStart:
        if (n > 0) list.SetItemIndex(0);
        StopExecute();
        break;
    case EndOfList::Repeat:
        if (n > 0) list.SetItemIndex(0);
        // Play may open a box, during which this tick must not come back; a
        // track that starts enables the timer again. A first row that cannot
        // play ends the list instead of asking again every second.
        Timer1.SetEnabled(false);
        BPlayClick();
        if (!Timer1.Enabled()) StopExecute();
        break;
    case EndOfList::Close:
        // Stopped first, so a refused close leaves a stopped player rather than
        // a close query every second.
        StopExecute();
        ExitExecute();
        break;
    default: // no policy: the test repeats at every tick
        break;
    }
}

} // namespace zelk
