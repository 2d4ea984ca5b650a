#include <cstdint>
#include <stdexcept>

#include "app/Globals.h"
#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "platform/FileSystem.h"
#include "playlist/ListBuffer.h"
#include "playlist/Unit2.h"

namespace zelk {

void TPlayList::EnablePlayControls() {
    Plor->BPlay.SetEnabled(true);
    Plor->BB4->SetEnabled(true);
    Plor->BB15->SetEnabled(true);
}

void TPlayList::OpenPlayListFile(CounterRefresh refresh) {
    if (!Open.Execute()) return;
    // Both list dialogs start in the folder last used by either.
    Save.InitialDir = Open.InitialDir;
    LoadListFile(Open.FileName, refresh);
}

namespace {

// Far above any real list (some 150,000 paths); a larger file is something else,
// and reading it would hold up the window and cost several times its size.
constexpr std::uint64_t kMaxListFileBytes = 16 * 1024 * 1024;

} // namespace

void TPlayList::LoadListFile(const std::string& path, CounterRefresh refresh) {
    if (const auto found = App().Files().status(path); found && found->size > kMaxListFileBytes)
        throw std::runtime_error("Файл списка больше 16 МБ, это не список: " + path);
    ListBufferScope scope(ListBox1.Items);
    // Read before anything changes: a list that cannot be read must not cost the one shown
    // (and, through the quick-save at exit, the one kept).
    ListBox1.Items.LoadFromFile(App().Files(), path);
    auto& items = ListView1.Items;
    items.Clear();

    const int lines = ListBox1.Items.Count();
    items.BeginUpdate();
    for (const std::string& line : ListBox1.Items.Strings())
        items.Add(TrackFileName(line)).SubItems.push_back(line);
    items.EndUpdate();
    // Fitting and refreshing after every line would end in the same state;
    // once after the last line keeps a long list fast.
    if (lines > 0) {
        ListView1.SetColumnWidth(-1);
        EnablePlayControls();
    }
    if (refresh == CounterRefresh::Once || lines > 0) UpdateNumTrack();

    const bool empty = items.Count() == 0;
    if (option_values::PlaysOpenedList() && !empty) {
        ListView1.SetItemIndex(0);
        Plor->BPlay.Click();
    }
    if (option_values::StopsForOpenedList() && !empty) {
        ListView1.SetItemIndex(0);
        if (Plor->Media.Mode() == TMPModes::Playing) Plor->BStop.Click();
    }
    if (items.Count() > 0) ListView1.SetItemIndex(0);
}

void TPlayList::WriteListFile(const std::string& path) {
    ListBufferScope scope(ListBox1.Items);
    for (int i = 0; i < ListView1.Items.Count(); ++i)
        for (const std::string& s : ListView1.Items[i].SubItems)
            ListBox1.Items.Add(s);
    ListBox1.Items.SaveToFile(App().Files(), path);
}

void TPlayList::SavePlayListFile() {
    if (!Save.Execute()) return;
    Open.InitialDir = Save.InitialDir;
    WriteListFile(Save.FileName);
}

void TPlayList::CC1Click() {
    OpenPlayListFile(CounterRefresh::Once);
}

void TPlayList::CC2Click() {
    SavePlayListFile();
}

} // namespace zelk
