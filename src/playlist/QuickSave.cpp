#include "app/Globals.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "platform/FileSystem.h"
#include "playlist/ListBuffer.h"
#include "playlist/Unit2.h"

namespace zelk {

void TPlayList::WriteQuickSave() {
    // With nothing selected the file of an earlier run is kept.
    if (ListView1.ItemIndex() >= 0) WriteListFile(Plor->Paths.quickSave);
}

bool TPlayList::LoadQuickSave() {
    // The option itself decides: the main window's copy of it is stored apart and
    // can disagree with it in a settings file edited by hand.
    if (!option_values::LoadsLastList() || !App().Files().status(Plor->Paths.quickSave))
        return false;
    ListBufferScope scope(ListBox1.Items);
    // An unreadable file leaves the list as it was.
    ListBox1.Items.LoadFromFile(App().Files(), Plor->Paths.quickSave);
    EnablePlayControls();
    auto& items = ListView1.Items;
    items.Clear();
    items.BeginUpdate();
    for (const std::string& line : ListBox1.Items.Strings())
        items.Add(NumberedCaption(items.Count(), line)).SubItems.push_back(line);
    items.EndUpdate();
    // The same end state as fitting and refreshing after every line.
    if (items.Count() > 0) {
        ListView1.SetColumnWidth(-1);
        UpdateNumTrack();
    }
    return true;
}

} // namespace zelk
