#include "playback/ListTransport.h"

#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "core/EndOfList.h"

namespace zelk {

void ListTransport::Next() {
    auto& list = TrackList().Tracks();
    const int i = list.ItemIndex();
    if (i < list.Items.Count() - 1) {
        list.SetItemIndex(i + 1);
        plor_.BPlayClick();
    }
}

void ListTransport::Back() {
    auto& list = TrackList().Tracks();
    const int i = list.ItemIndex();
    if (i > 0) {
        list.SetItemIndex(i - 1);
        plor_.BPlayClick();
    }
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
