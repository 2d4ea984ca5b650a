#include "playback/EndOfTrack.h"

#include <string>

#include "app/Globals.h"
#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "core/EndOfList.h"
#include "core/TransportMachine.h"
#include "playback/BarPointer.h"
#include "playback/PlayConditions.h"
#include "playback/Transport.h"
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

void EndOfTrack::ListenToMedia(platform::EventLoop& loop) {
    // Told on a thread of the device's: handled on the loop, by the window
    // that is there then, an error going to the error box as a tick's does.
    plor_.Media.SetOnEvent([&loop](platform::MediaEvent event) {
        loop.post([event] {
            if (Plor) Plor->App().Dispatch([event] { Plor->MediaEventArrived(event); });
        });
    });
}

void EndOfTrack::MediaEventArrived(platform::MediaEvent event) {
    // The device changed on its own: stopped at the end, or into the cued file.
    plor_.FollowTransport();
    switch (event) {
    case platform::MediaEvent::Ended:
        // As a tick would: only while the playback timers run.
        if (plor_.Timer1.Enabled()) Tick();
        break;
    case platform::MediaEvent::Continued:
        if (plor_.Timer1.Enabled()) ContinueIntoNextRow();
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

void EndOfTrack::CueNextTrack() {
    lastCue_ = {plor_.Media.OpenFile(), FileToCue(TrackList().Tracks(), plor_.App().Files())};
    plor_.Media.Cue(lastCue_.second);
}

void EndOfTrack::RefreshCue() {
    if (std::pair{plor_.Media.OpenFile(), FileToCue(TrackList().Tracks(), plor_.App().Files())} !=
        lastCue_)
        CueNextTrack();
}

void EndOfTrack::Tick() {
    ReportOutputLoss();
    // A length that was an estimate becomes the decoded one near the end.
    plor_.FollowTransport();
    // The list, the selection or the policy may have changed since the cue.
    if (plor_.Media.Position() != plor_.Media.Length()) {
        CueNextTrack();
        return;
    }
    EndOfTrackStep();
}

void EndOfTrack::ContinueIntoNextRow() {
    TPlor& p = plor_;
    auto& list = TrackList().Tracks();
    const NextRow next = NextRowFor(list);
    const std::string playing = p.Media.OpenFile();
    if (next.index < 0 || PathOf(list.Items[next.index]) != playing) {
        // Changed since the cue: the step as if the track had just ended.
        EndOfTrackStep();
        return;
    }
    const TListItem& row = list.Items[next.index];
    if (next.throughPlay &&
        !(TrackFilePresent(p.App().Files(), playing) && SupportedTrackFormat(playing))) {
        EndOfTrackStep();
        return;
    }
    // What the step shows for the row, the device already playing it.
    list.SetItemIndex(next.index);
    p.TrackPos.SetMaxValue(ClampToInt(p.Media.Length()));
    p.TrackPos.SetProgress(0);
    if (next.throughPlay)
        transport_.ShowTrackStarted(row.Caption, kButtonStart);
    else {
        p.TrackName.SetCaption(row.Caption);
        TrackList().UpdateNumTrack();
    }
    CueNextTrack();
}

void EndOfTrack::EndOfTrackStep() {
    TPlor& p = plor_;
    auto& list = TrackList().Tracks();
    const int i = list.ItemIndex();
    const int n = list.Items.Count();

    if (i < n - 1) {
        // The next row is opened unchecked, and quietly: no message here. The
        // playing set is already shown; a failure shows the stopped set, so the
        // error comes once, not once per tick.
        list.SetItemIndex(i + 1);
        const TListItem& row = list.Items[i + 1];
        transport_.OpenAndPlay(PathOf(row), true);
        p.TrackName.SetCaption(row.Caption);
        TrackList().UpdateNumTrack();
        return;
    }

    switch (option_values::EndOfListChoice()) {
    case EndOfList::Nothing:
        p.StopExecute();
        break;
    case EndOfList::ToStart:
        if (n > 0) list.SetItemIndex(0);
        p.StopExecute();
        break;
    case EndOfList::Repeat:
        if (n > 0) list.SetItemIndex(0);
        // Play may open a box, during which this tick must not come back; a
        // track that starts enables the timer again. A first row that cannot
        // play ends the list instead of asking again every second.
        p.Timer1.SetEnabled(false);
        p.BPlayClick();
        if (!p.Timer1.Enabled()) p.StopExecute();
        break;
    case EndOfList::Close:
        // Stopped first, so a refused close leaves a stopped player rather than
        // a close query every second.
        p.StopExecute();
        p.ExitExecute();
        break;
    default: // no policy: the test repeats at every tick
        break;
    }
}

// The device looks for an output and plays on by itself; the windows only say
// it once per loss, counted by the device, so that a loss soon after one healed
// is said too. The box runs its own loop, so this tick may come again while it
// is open: the count is taken first.
void EndOfTrack::ReportOutputLoss() {
    const std::uint64_t losses = plor_.Media.OutputLosses();
    if (losses == outputLossesTold_ || !plor_.Media.OutputLost()) return;
    outputLossesTold_ = losses;
    plor_.App().ShowMessage(texts::OutputLost);
}

} // namespace zelk
