/*
 * Adds, copies and removes rows of the play list for its menu, its buttons and files dropped on
 * it. AddTracks is the shared way in for paths that are already checked: its callers sort out what
 * the list cannot hold first. A row's path is its first SubItems entry.
 */
#include "app/Globals.h"
#include "app/Unit1.h"
#include "platform/Desktop.h"
#include "playlist/RefusedPaths.h"
#include "playlist/Unit2.h"

namespace zelk {

void TPlayList::AddTracks(const std::vector<std::string>& paths) {
    // An empty batch, for instance when each path was refused, leaves the selection and the
    // controls alone.
    if (paths.empty()) return;
    auto& items = ListView1.Items;
    items.BeginUpdate();
    for (const std::string& path : paths)
        items.Add(NumberedCaption(items.Count(), path)).SubItems.push_back(path);
    items.EndUpdate();
    ListView1.SetColumnWidth(-1);
    // Before the selection moves: the old selection over the new count.
    UpdateNumTrack();
    // The top of the whole list, not the first track added.
    ListView1.SetItemIndex(0);
    EnablePlayControls();
}

void TPlayList::C2Click() {
    if (!Open2.Execute()) return;
    RefusedPaths refused;
    AddTracks(refused.Keep(Open2.Files));
    refused.Tell(App());
}

void TPlayList::ListView1DropFiles(const std::vector<std::string>& paths) {
    DropOutsidePaths(paths);
}

void TPlayList::C3Click() {
    const TListItem* item = ListView1.Selected();
    if (!item || item->SubItems.empty()) return;
    App().Platform().desktop.copyFilesToClipboard({item->SubItems[0]});
}

void TPlayList::C4Click() {
    const int i = ListView1.ItemIndex();
    if (i < 0) return;
    ListView1.Items.Delete(i);
    const int count = ListView1.Items.Count();
    if (count == 0) return;
    // The row that moved up is selected. Deleting the last of three rows (i = 2) leaves a count of
    // 2, so row 1 is selected instead.
    if (i < count) {
        ListView1.SetItemIndex(i);
    } else {
        ListView1.SetItemIndex(i - 1);
        ListView1.SetFocus();
    }
    UpdateNumTrack();
}

void TPlayList::C5Click() {
    ListView1.Items.Clear();
    // A paused track stays paused.
    if (Plor->Media.Mode() == TMPModes::Playing) Plor->BStop.Click();
    UpdateNumTrack();
}

} // namespace zelk
