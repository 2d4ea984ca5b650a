#include <string>

#include "app/Globals.h"
#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "core/EndOfList.h"
#include "core/TransportMachine.h"
#include "playback/BarPointer.h"
#include "playback/PlayConditions.h"
#include "playback/TransportSets.h"

namespace zelk {

namespace {

std::string PathOf(const TListItem& row) {
    return row.SubItems.empty() ? std::string() : row.SubItems.front();
}

// The row the end-of-track step plays after the one playing, and how: the
// next row as it is, or the first one through Play (repeating the list).
struct NextRow {
    int index = -1; // none: the policy stops or closes
    bool throughPlay = false;
};

NextRow NextRowFor(TListView& list) {
    const int i = list.ItemIndex();
    const int next = core::RowAfterTheEnd(i, list.Items.Count(), option_values::EndOfListChoice());
    if (next < 0) return {};
    // Past the last row only Repeat goes on, and it goes through Play.
    return {next, next <= i};
}

} // namespace

void TPlor::ListenToMedia(platform::EventLoop& loop) {
    // Told on a thread of the device's: handled on the loop, by the window
    // that is there then, an error going to the error box as a tick's does.
    Media.SetOnEvent([&loop](platform::MediaEvent event) {
        loop.post([event] {
            if (Plor) Plor->App().Dispatch([event] { Plor->MediaEventArrived(event); });
        });
    });
}

void TPlor::MediaEventArrived(platform::MediaEvent event) {
    // The device changed on its own: stopped at the end, or into the cued file.
    FollowTransport();
    switch (event) {
    case platform::MediaEvent::Ended:
        // As a tick would: only while the playback timers run.
        if (Timer1.Enabled()) Timer1Timer();
        break;
    case platform::MediaEvent::Continued:
        if (Timer1.Enabled()) ContinueIntoNextRow();
        break;
    case platform::MediaEvent::OutputLost:
    case platform::MediaEvent::OutputBack:
        ReportOutputLoss();
        break;
    }
}

namespace {

std::string FileToCue(TListView& list, const platform::FileSystem& files) {
    const NextRow next = NextRowFor(list);
    std::string path;
    if (next.index >= 0) {
        path = PathOf(list.Items[next.index]);
        // Play checks what the step alone does not; a row it would refuse is not cued.
        if (next.throughPlay && !(TrackFilePresent(files, path) && SupportedTrackFormat(path)))
            path.clear();
    }
    return path;
}

} // namespace

void TPlor::CueNextTrack() {
    lastCue_ = {Media.OpenFile(), FileToCue(TrackList().Tracks(), App().Files())};
    Media.Cue(lastCue_.second);
}

void TPlor::RefreshCue() {
    if (std::pair{Media.OpenFile(), FileToCue(TrackList().Tracks(), App().Files())} != lastCue_)
        CueNextTrack();
}

void TPlor::Timer1Timer() {
    ReportOutputLoss();
    // A length that was an estimate becomes the decoded one near the end.
    FollowTransport();
    // The list, the selection or the policy may have changed since the cue.
    if (Media.Position() != Media.Length()) {
        CueNextTrack();
        return;
    }
    EndOfTrackStep();
}

void TPlor::ContinueIntoNextRow() {
    auto& list = TrackList().Tracks();
    const NextRow next = NextRowFor(list);
    const std::string playing = Media.OpenFile();
    if (next.index < 0 || PathOf(list.Items[next.index]) != playing) {
        // Changed since the cue: the step as if the track had just ended.
        EndOfTrackStep();
        return;
    }
    const TListItem& row = list.Items[next.index];
    if (next.throughPlay &&
        !(TrackFilePresent(App().Files(), playing) && SupportedTrackFormat(playing))) {
        EndOfTrackStep();
        return;
    }
    // What the step shows for the row, the device already playing it.
    list.SetItemIndex(next.index);
    TrackPos.SetMaxValue(ClampToInt(Media.Length()));
    TrackPos.SetProgress(0);
    if (next.throughPlay)
        ShowTrackStarted(row.Caption, kButtonStart);
    else {
        TrackName.SetCaption(row.Caption);
        TrackList().UpdateNumTrack();
    }
    CueNextTrack();
}

void TPlor::EndOfTrackStep() {
    auto& list = TrackList().Tracks();
    const int i = list.ItemIndex();
    const int n = list.Items.Count();

    if (i < n - 1) {
        // The next row is opened unchecked, and quietly: no message here. The
        // playing set is already shown; a failure shows the stopped set, so the
        // error comes once, not once per tick.
        list.SetItemIndex(i + 1);
        const TListItem& row = list.Items[i + 1];
        OpenAndPlay(PathOf(row), true);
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
