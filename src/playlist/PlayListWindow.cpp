/*
 * Holds the everyday behaviour of the play-list window: captions, the row counter, stored settings
 * and the mouse, key and menu handlers. Player commands go to the main window through Plor, which
 * must be set when they run. Hiding stores one set of keys and then closes the window, and closing
 * stores another set. Both sets, and the read at construction, draw on the one table built by
 * storedValues.
 */
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "app/Globals.h"
#include "app/ListKeys.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "core/StoredValues.h"
#include "playlist/Unit2.h"
#include "toolkit/IniFile.h"

namespace zelk {

// Without a slash the whole path is the name; a path ending in a slash gives an empty one.
std::string TrackFileName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the number of rows before the addition. The zero is a fixed prefix, not padding: count 0
// with "/m/a.mp3" gives "01. a.mp3", count 9 gives "010. a.mp3".
std::string NumberedCaption(int count, const std::string& path) {
    return "0" + std::to_string(count + 1) + ". " + TrackFileName(path);
}

void TPlayList::PlaySelectedDirectly() {
    const TListItem* item = ListView1.Selected();
    if (!item) {
        App().MessageBox("Список не загружен!", App().Title, platform::MsgButtons::OK,
                         platform::MsgIcon::Information);
        return;
    }
    // Path and caption are copied, so the start does not depend on the row staying in place. A row
    // without SubItems gives an empty path.
    const std::string path = item->SubItems.empty() ? std::string() : item->SubItems[0];
    const std::string caption = item->Caption;
    Plor->StartTrack(path, caption, kDirectStart);
}

void TPlayList::UpdateNumTrack() {
    // With no selection the index is -1, so five rows show as "0/5".
    NumTrack.SetCaption(std::to_string(ListView1.ItemIndex() + 1) + "/" +
                        std::to_string(ListView1.Items.Count()));
}

void TPlayList::AttachPlayList() {
    // Only the position follows the main window, 95 below its top; the size stays as it is.
    SetBounds(Plor->Left(), Plor->Top() + 95, Width(), Height());
}

void TPlayList::FormCreate() {
    DoubleBuffered = true;
    SetRoundRegion(11);
}

void TPlayList::FormShow() {
    UpdateNumTrack();
}

void TPlayList::FormHide() {
    {
        // The block ends this ini object before Close, whose handler opens the same file again.
        TIniFile ini(App().Files(), Plor->Paths.ini);
        storedValues().write(ini, core::PlayListHideKeys());
        ini.UpdateFile();
    }
    Close();
}

void TPlayList::FormClose(TCloseAction&) {
    // A failed write is reported and the window still closes.
    App().Dispatch([this] { writeSettings(); });
}

// Pairs each key with a getter and, where it can be restored, a setter; the key list given to read
// or write picks the ones used. The lambdas hold this, so the result must not outlive the window.
// The CC3 entry needs the menu to be built.
core::StoredValues TPlayList::storedValues() {
    namespace keys = core::keys;
    core::StoredValues v;
    v.number(
        keys::PlayListTop, [this] { return Top(); }, [this](int x) { SetTop(x); });
    v.number(
        keys::PlayListLeft, [this] { return Left(); }, [this](int x) { SetLeft(x); });
    v.number(
        keys::CC3ImageIndex, [this] { return CC3->ImageIndex(); },
        [this](int x) { CC3->SetImageIndex(x); });
    // The main window's exit button shares the key.
    v.flag(
        keys::BExitShowHint, [this] { return BExit.ShowHint(); },
        [this](bool x) { BExit.SetShowHint(x); });
    // Has no setter, so reading the settings does not move the selection.
    v.number(keys::ListView1ItemIndex, [this] { return ListView1.ItemIndex(); });
    return v;
}

void TPlayList::writeSettings() {
    TIniFile ini(App().Files(), Plor->Paths.ini);
    storedValues().write(ini, core::PlayListCloseKeys());
    ini.UpdateFile();
}

void TPlayList::BExitClick() {
    Close();
}

void TPlayList::C10Click() {
    // Goes through Hide so that FormHide stores its keys before it closes the window.
    Hide();
}

void TPlayList::RzShapeButton1Click() {
    AttachPlayList();
}

void TPlayList::Image5MouseDown(TMouseButton button) {
    // While attached the window only moves with the main window.
    if (button == TMouseButton::Left && !option_values::KeepsListAttached()) StartSystemMove();
}

void TPlayList::ListView1Click() {
    UpdateNumTrack();
}

void TPlayList::ListView1DblClick() {
    Plor->BPlay.Click();
}

void TPlayList::ListView1MouseDown(TMouseButton button, int x, int y) {
    if (button == TMouseButton::Right) {
        // The list has already selected the item under the pointer, as the left
        // click would; a left click on no item also clears the selection, so
        // the menu then acts on nothing. Its click event refreshes the counter
        // once more.
        if (ListView1.ItemAt(x, y) < 0) ListView1.SetItemIndex(-1);
        UpdateNumTrack();
        ListView1Click();
    }
    // The row a drag would start from; ListView1DragDrop exchanges it with the drop target. It is
    // -1 when nothing is selected, and the drop then moves nothing.
    DragItemIndex = ListView1.ItemIndex();
}

void TPlayList::ListView1KeyUp(int& key) {
    window_keys::ListKeyUp(key);
}

void TPlayList::ListView1KeyDown(int& key) {
    // Left and Right never move in the list; their key-up is a seek shortcut.
    if (key == vk::Left || key == vk::Right) key = 0;
}

void TPlayList::C1Click() {
    // Needs a selected row, so the menu does nothing after a right click on empty space.
    if (ListView1.Selected()) Plor->BPlay.Click();
}

void TPlayList::C8Click() {
    Plor->OptionsBExecute();
}

void TPlayList::C7Click() {
    Plor->TrackInfoExecute();
}

void TPlayList::C9Click() {
    Plor->BInfoExecute();
}

void TPlayList::CC3Click() {
    Plor->RepitExecute();
}

namespace {
// Names the member rather than the item, because the items exist only once buildMenu has run,
// while this table is constant.
struct CommandItemOf {
    ListCommand command;
    TMenuItem* TPlayList::*item;
};
constexpr CommandItemOf kCommandItems[] = {
    {ListCommand::AddTracks, &TPlayList::C2},   {ListCommand::CopyTrack, &TPlayList::C3},
    {ListCommand::DeleteTrack, &TPlayList::C4}, {ListCommand::OpenList, &TPlayList::CC1},
    {ListCommand::SaveList, &TPlayList::CC2},   {ListCommand::RepeatList, &TPlayList::CC3},
    {ListCommand::TrackInfo, &TPlayList::C7},   {ListCommand::ShowOptions, &TPlayList::C8},
    {ListCommand::CloseList, &TPlayList::C10},
};
} // namespace

TMenuItem& TPlayList::CommandItem(ListCommand command) {
    const auto found = std::ranges::find(kCommandItems, command, &CommandItemOf::command);
    // A command without a row in the table ends here, so a new ListCommand that is to be looked up
    // needs its row above.
    if (found == std::end(kCommandItems)) throw std::logic_error("no menu item for the command");
    // The inner step picks the pointer member of this window, the outer star follows it to the
    // item.
    return *(this->*(found->item));
}

} // namespace zelk
