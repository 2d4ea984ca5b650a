/*
 * Finds the MP3 files of one folder, without its subfolders, and sorts them by name. FolderTracks
 * returns them as full paths, while N2Click asks for a folder and adds a row for each file. Both
 * go through listMp3Files, which throws when the folder cannot be listed, so callers must expect
 * an exception.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "playlist/ListBuffer.h"
#include "playlist/RefusedPaths.h"
#include "playlist/Unit2.h"

namespace zelk {

namespace {

// Folds A to Z only; other bytes pass unchanged, so multibyte letters stay intact.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isMp3Name(const std::string& name) {
    static constexpr std::string_view ext = ".mp3";
    if (name.size() < ext.size()) return false;
    // Compares the tail byte by byte: for "x.MP3", five bytes long, it starts at index 1.
    for (size_t i = 0; i < ext.size(); ++i)
        if (lower(name[name.size() - ext.size() + i]) != ext[i]) return false;
    return true;
}

// Letter case aside first, so that "b.mp3" comes before "C.mp3"; bytes above
// ASCII sort after it.
bool nameLess(const std::string& a, const std::string& b) {
    // Compared as unsigned, since a signed char would put bytes from 128 up before ASCII.
    auto folded = [](char x, char y) {
        return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded)) return false;
    // Reached when the names differ at most in case. "A.mp3" and "a.mp3" tie above, and the plain
    // comparison puts "A.mp3" first, so the sorted order does not depend on the folder's own
    // order.
    return a < b;
}

// The MP3 files lying directly in the folder, by name, without hidden ones.
void listMp3Files(const platform::FileSystem& files, const std::string& folder,
                  TStringList& names) {
    const auto entries = files.listFolder(folder);
    if (!entries) throw std::runtime_error("Не удаётся открыть папку " + folder);
    std::vector<std::string> found;
    for (const auto& entry : *entries)
        if (!entry.name.empty() && entry.name[0] != '.' && isMp3Name(entry.name) &&
            entry.type == platform::FileType::Regular)
            found.push_back(entry.name);
    std::sort(found.begin(), found.end(), nameLess);
    for (auto& name : found)
        names.Add(std::move(name));
}

} // namespace

std::vector<std::string> FolderTracks(const platform::FileSystem& files,
                                      const std::string& folder) {
    TStringList names;
    listMp3Files(files, folder, names);
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    std::vector<std::string> paths;
    for (const std::string& name : names.Strings())
        paths.push_back(prefix + name);
    return paths;
}

void TPlayList::N2Click() {
    if (!FolderFileAdd.Execute()) return;
    const std::string folder = FolderFileAdd.SelectedPathName;
    ListBufferScope scope(ListBox1.Items);
    // Runs before BeginUpdate: an unreadable folder throws here with the rows untouched and no
    // update left open.
    listMp3Files(App().Files(), folder, ListBox1.Items);
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    RefusedPaths refused;
    auto& items = ListView1.Items;
    items.BeginUpdate();
    for (const std::string& name : ListBox1.Items.Strings()) {
        if (!ListCanHold(prefix + name)) {
            refused.LineBreak(prefix + name);
            continue;
        }
        // The count is taken before the row is added, so the first row of an empty list is number
        // 1. The caption shows the name, SubItems[0] keeps the full path.
        items.Add(NumberedCaption(items.Count(), name)).SubItems.push_back(prefix + name);
    }
    items.EndUpdate();
    ListBox1.Items.Clear();
    ListView1.SetColumnWidth(-1);
    refused.Tell(App());
}

} // namespace zelk
