#include "app/EndOfList.h"
#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"

namespace zelk {

void TPlor::NextExecute() {
    auto& list = PlayList->ListView1;
    const int i = list.ItemIndex();
    if (i < list.Items.Count() - 1) {
        list.SetItemIndex(i + 1);
        BPlayClick();
    }
}

void TPlor::BackExecute() {
    auto& list = PlayList->ListView1;
    const int i = list.ItemIndex();
    if (i > 0) {
        list.SetItemIndex(i - 1);
        BPlayClick();
    }
}

void TPlor::TrackBackExecute() {
    if (Media.Mode() == TMPModes::Playing) BPlayClick();
}

void TPlor::RepitListExecute() {
    auto& list = PlayList->ListView1;
    if (list.Items.Count() == 0) return;
    StopExecute();
    list.SetItemIndex(0);
    BPlayClick();
}

void TPlor::RepitExecute() {
    // The dialog's own reaction to the change sets the same pictures.
    const bool repeating = Options->Radio.ItemIndex() == ItemOf(EndOfList::Repeat);
    Options->Radio.SetItemIndex(ItemOf(repeating ? EndOfList::Nothing : EndOfList::Repeat));
    AA15->SetImageIndex(repeating ? 63 : 44);
    BB3->SetImageIndex(repeating ? 63 : 44);
    PlayList->CC3->SetImageIndex(repeating ? 44 : 43);
}

void TPlor::RandTrackExecute() {
    Close();
}

void TPlor::BEcjectClick() {
    PlayList->C2->Click();
}

} // namespace zelk
