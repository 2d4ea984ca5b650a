#pragma once
#include <string>
#include <vector>

#include "app/ListWindow.h"
#include "toolkit/Application.h"
#include "toolkit/Edits.h"
#include "toolkit/FileDialogs.h"
#include "toolkit/Form.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListView.h"
#include "toolkit/Menu.h"
#include "toolkit/StdControls.h"

namespace zelk::core {
class StoredValues;
}

namespace zelk {

// The play-list window. Its list view is the player's only track model: the
// selected item is the current track, its first sub-item the file's path.
class TPlayList : public TForm, public ListWindow {
public:
    explicit TPlayList(Application& app);
    ~TPlayList() override;

    TImage& Image1; // caption bar
    TImage& Image2; // body behind the list
    TImage& Image3; // bottom bar
    TImage& Image5; // caption strip: drag to move (not while attached)
    TPictureButton& RzShapeButton1;
    TPictureButton& BExit;
    TListView& ListView1;
    TPictureButton& Add_Button;
    TPictureButton& Rem_Button;
    TPictureButton& RzBmpButton3;
    TImage& Image6; // bottom bar plate, left
    TImage& Image7; // bottom bar plate, right
    TLabel& NumTrack;
    TEdit& SearchEdit;
    TListBox& ListBox1;
    TOpenDialog& Open;
    TSaveDialog& Save;
    TOpenDialog& Open2;
    TSelectFolderDialog& FolderFileAdd;
    TPopupMenu& PopupMenu1;
    TMenuItem *C1, *N3, *N1, *C2, *N2, *C3, *C4, *C5, *N4, *C6, *CC1, *CC2, *N5, *CC3, *N6, *C7,
        *C8, *C9, *N7, *C10;

    // The origin of a drag-and-drop exchange: ItemIndex at the last press.
    int DragItemIndex = -1;

    // Counter "(index + 1)/count", refreshed only at the moments that ask for it.
    void UpdateNumTrack() override;
    // Right under the main window.
    void AttachPlayList() override;

    // ListWindow.
    TForm& Window() override { return *this; }
    TListView& Tracks() override { return ListView1; }
    TMenuItem& CommandItem(ListCommand command) override;
    TPictureButton& CloseButton() override { return BExit; }

    void FormCreate();
    void FormShow();
    void FormHide();
    void FormClose(TCloseAction& action);
    void BExitClick();
    void C10Click();
    void RzShapeButton1Click();
    void Image5MouseDown(TMouseButton button);
    void ListView1Click();
    void ListView1DblClick();
    void ListView1MouseDown(TMouseButton button, int x, int y);
    void ListView1KeyDown(int& key);
    void ListView1KeyUp(int& key);
    // Enter in the list: the selected item played without the play button's checks.
    void PlaySelectedDirectly() override;
    void C1Click();
    void C8Click();
    void CC3Click();
    // Track properties and the about box.
    void C7Click();
    void C9Click();

    // Play-list files.
    void CC1Click();
    void CC2Click();
    // How often opening a list refreshes the counter: once at the end (the
    // list's own menu), or once per track read (the main window's command).
    enum class CounterRefresh { Once, PerTrack };
    void OpenPlayListFile(CounterRefresh refresh);
    // Replaces the list by the list file's lines, read first: a file that cannot be read
    // throws TStringList::OpenError and leaves list, selection, counter and track as they were.
    void LoadListFile(const std::string& path, CounterRefresh refresh);
    void SavePlayListFile();
    // Every item's path, one a line, through the buffer.
    void WriteListFile(const std::string& path);
    // Keeps the list for the next start, but only while a track is selected.
    void WriteQuickSave();
    // Restores the last list from the quick-save file; true when it was loaded.
    bool LoadQuickSave();
    // Play, "Показать список" and "Пауза" of the tray menu.
    void EnablePlayControls();

    // Editing.
    void C2Click();
    // Appends files as the add-tracks dialog does.
    void AddTracks(const std::vector<std::string>& paths);
    void N2Click();
    // Paths handed over from outside (a drop, the command line): play-list
    // files opened as the open-list command opens them, first; then the MP3
    // files of folders, as the add-folder command takes them, and other files,
    // in their order, as tracks; a ".txt" is a play-list file too. Files of other
    // formats, paths the list cannot hold and lists that cannot be read are left
    // out, the others taken, and one box says what was left out. Returns the row
    // of the first track added, -1 for none.
    int AddOutsidePaths(const std::vector<std::string>& paths) override;
    // The same for a drop, once the drop has been answered.
    void DropOutsidePaths(const std::vector<std::string>& paths) override;
    void C3Click();
    void C4Click();
    void C5Click();
    void SwapLVItems(int a, int b);
    void ListView1DragDrop();
    void ListView1DropFiles(const std::vector<std::string>& paths);
    void SearchEditKeyUp(int key);

private:
    void buildMenu();
    // Where each of its stored keys lives among its controls.
    core::StoredValues storedValues();
    void writeSettings();
};

// The name shown for a path: the text after its last "/" (the whole path
// without one).
std::string TrackFileName(const std::string& path);
// "0" + (count + 1) + ". " + file name: the caption of an item appended to a
// list of count items.
std::string NumberedCaption(int count, const std::string& path);
// The MP3 files lying directly in a folder, by name, as the add-folder command
// takes them. Throws when the folder cannot be read.
std::vector<std::string> FolderTracks(const platform::FileSystem& files, const std::string& folder);
// A play-list file by its name: "*.ZelkList" or "*.txt", in any letter case.
bool IsListFileName(const std::string& path);

} // namespace zelk
