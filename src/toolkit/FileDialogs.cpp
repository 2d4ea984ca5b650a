/*
 * Runs the platform's file and folder dialogs and copies the answer back into the public fields.
 * Those fields are both input and output, so a reused dialog starts from its last choice. An empty
 * or cancelled answer returns false before any field is changed.
 */
#include "toolkit/FileDialogs.h"

#include <filesystem>

#include "toolkit/Application.h"

namespace zelk {

platform::FileDialogRequest TOpenDialog::request() const {
    platform::FileDialogRequest r;
    r.title = Title;
    r.filters = Filter;
    r.filterIndex = FilterIndex;
    r.initialDir = InitialDir;
    r.fileName = FileName;
    r.defaultExt = DefaultExt;
    r.multiSelect = MultiSelect;
    r.mustExist = FileMustExist;
    return r;
}

bool TOpenDialog::Execute() {
    auto chosen = app_.Platform().dialogs.openFiles(request());
    if (!chosen || chosen->empty()) return false;
    Files = *chosen;
    // FileName is the first choice; with MultiSelect the full list is in Files.
    FileName = Files.front();
    // The next dialog starts where this one ended.
    InitialDir = std::filesystem::path(FileName).parent_path().string();
    return true;
}

bool TSaveDialog::Execute() {
    auto r = request();
    r.overwritePrompt = true;
    auto chosen = app_.Platform().dialogs.saveFile(r);
    if (!chosen || chosen->empty()) return false;
    FileName = *chosen;
    // A name typed without an extension gets the default one.
    if (!DefaultExt.empty() && std::filesystem::path(FileName).extension().empty())
        FileName += "." + DefaultExt;
    // Kept in step with FileName, so Files holds exactly one entry after a save.
    Files = {FileName};
    InitialDir = std::filesystem::path(FileName).parent_path().string();
    return true;
}

bool TSelectFolderDialog::Execute() {
    auto chosen = app_.Platform().dialogs.selectFolder(Title, SelectedPathName);
    if (!chosen || chosen->empty()) return false;
    SelectedPathName = *chosen;
    return true;
}

} // namespace zelk
