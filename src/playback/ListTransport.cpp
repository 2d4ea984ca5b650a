#include "playback/ListTransport.h"

#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "core/EndOfList.h"
#include "playback/OutcomeApplier.h"
#include "playback/PlayConditions.h"

namespace zelk {

void ListTransport::Next() {
    Move(core::TransportEvent::Next, 1);
}

void ListTransport::Back() {
    Move(core::TransportEvent::Back, -1);
}

void ListTransport::Move(core::TransportEvent event, int by) {
    // The row moved to goes through the play button: its checks, its boxes
    // after the start, a paused track resumed rather than replaced.
    const core::TransportState now = TransportStateOf(plor_);
    const RowChecks checks = CheckRow(TrackList().Tracks(), now.row + by, plor_.App().Files());
    const auto outcome =
        core::Step(now, event, option_values::EndOfListChoice(), checks.Playable());
    ApplyOutcome(plor_, outcome);
    if (outcome.throughPlayButton) checks.Report(plor_.App());
}

void ListTransport::RestartTrack() {
    if (plor_.Media.Mode() == TMPModes::Playing) plor_.BPlayClick();
}

void ListTransport::RestartList() {
    auto& list = TrackList().Tracks();
    if (list.Items.Count() == 0) return;
    plor_.StopExecute();
    list.SetItemIndex(0);
    plor_.BPlayClick();
}

void ListTransport::ToggleRepeatList() {
    // The dialog's own reaction to the change sets the same pictures.
    const bool repeating = option_values::EndOfListChoice() == EndOfList::Repeat;
    option_values::SetEndOfListChoice(repeating ? EndOfList::Nothing : EndOfList::Repeat);
    plor_.AA15->SetImageIndex(repeating ? 63 : 44);
    plor_.BB3->SetImageIndex(repeating ? 63 : 44);
    TrackList().CommandItem(ListCommand::RepeatList).SetImageIndex(repeating ? 44 : 43);
}

void ListTransport::RandomTrack() {
    plor_.Close();
}

void ListTransport::AddTracks() {
    TrackList().CommandItem(ListCommand::AddTracks).Click();
}

} // namespace zelk
