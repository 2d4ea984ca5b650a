#include "playback/EndOfTrack.h"

#include <string>

#include "app/Globals.h"
#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "core/EndOfList.h"
#include "core/TransportMachine.h"
#include "playback/OutcomeApplier.h"
#include "playback/PlayConditions.h"

namespace zelk {

namespace {

// Opened unchecked: a failure shows the stopped set, so the error comes once,
// not once per tick.
constexpr TrackStartExtras kQuietStart{.announce = false, .stoppedSetOnFailure = true};

std::string PathOf(const TListItem& row) {
    return row.SubItems.empty() ? std::string() : row.SubItems.front();
}

// What the end-of-track step would do now, the track having been heard to
// its end, with the checks of the row it would go on with.
struct EndStep {
    core::TransportOutcome outcome;
    RowChecks checks;
};

EndStep EndStepNow(TPlor& p) {
    core::TransportState end = TransportStateOf(p);
    end.play = core::PlayState::AtEnd;
    const EndOfList policy = option_values::EndOfListChoice();
    // Only the first row after the last goes through the play button's
    // checks; the next row is opened unchecked, so its file is not looked at
    // (this runs at every position tick).
    const int next = core::RowAfterTheEnd(end.row, end.rows, policy);
    const RowChecks checks =
        next <= end.row ? CheckRow(TrackList().Tracks(), next, p.App().Files()) : RowChecks{};
    return {core::Step(end, core::TransportEvent::EndStep, policy, checks.Playable()), checks};
}

// The row the step goes on with, or none when it stops there.
const TListItem* RowGoneOnWith(const core::TransportOutcome& outcome) {
    if (outcome.state.play != core::PlayState::Playing) return nullptr;
    return &TrackList().Tracks().Items[outcome.state.row];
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

std::string FileToCue(TPlor& p) {
    const TListItem* row = RowGoneOnWith(EndStepNow(p).outcome);
    return row ? PathOf(*row) : std::string();
}

} // namespace

void EndOfTrack::CueNextTrack() {
    lastCue_ = {plor_.Media.OpenFile(), FileToCue(plor_)};
    plor_.Media.Cue(lastCue_.second);
}

void EndOfTrack::RefreshCue() {
    if (std::pair{plor_.Media.OpenFile(), FileToCue(plor_)} != lastCue_) CueNextTrack();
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
    const core::TransportOutcome step = EndStepNow(plor_).outcome;
    const TListItem* row = RowGoneOnWith(step);
    if (!row || PathOf(*row) != plor_.Media.OpenFile()) {
        // Changed since the cue: the step as if the track had just ended.
        EndOfTrackStep();
        return;
    }
    // What the step shows for the row, the device already playing it.
    ApplyOutcome(plor_, step,
                 {.extras = kButtonStart, .beforeCalls = {}, .deviceAlreadyThere = true});
    CueNextTrack();
}

void EndOfTrack::EndOfTrackStep() {
    TPlor& p = plor_;
    const EndStep step = EndStepNow(p);
    OutcomeContext context{.extras = kQuietStart, .beforeCalls = {}};
    if (step.outcome.throughPlayButton) {
        // Repeating the list: the first row as the play button plays it. Its
        // boxes come with the tick stopped, so that it does not come back
        // while one is open; a track that starts enables it again.
        context.extras = kButtonStart;
        context.beforeCalls = [&p, &step] {
            p.Timer1.SetEnabled(false);
            step.checks.Report(p.App());
        };
    }
    ApplyOutcome(p, step.outcome, context);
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
