#pragma once
#include <string>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/ListView.h"
#include "toolkit/Menu.h"
#include "toolkit/StdControls.h"

namespace zelk {

// The play-list commands the other windows run or label, each carried by its
// item of the list's menu.
enum class ListCommand {
    AddTracks,
    CopyTrack,
    DeleteTrack,
    OpenList,
    SaveList,
    RepeatList,
    TrackInfo,
    ShowOptions,
    CloseList,
};

// What the main window, the options and the keys need of the play-list window,
// which lies beside or above them: the window, its tracks and counter, its
// place, and the controls that carry its commands.
class ListWindow {
public:
    virtual TForm& Window() = 0;
    // The player's only track model: the selected row is the current track.
    virtual TListView& Tracks() = 0;
    virtual void UpdateNumTrack() = 0;
    virtual void AttachPlayList() = 0;
    virtual int AddOutsidePaths(const std::vector<std::string>& paths) = 0;
    virtual void DropOutsidePaths(const std::vector<std::string>& paths) = 0;
    virtual void PlaySelectedDirectly() = 0;
    virtual TMenuItem& CommandItem(ListCommand command) = 0;
    // The close button of its caption bar.
    virtual TPictureButton& CloseButton() = 0;

protected:
    ListWindow() = default;
    ListWindow(const ListWindow&) = default;
    ListWindow& operator=(const ListWindow&) = default;
    ~ListWindow() = default;
};

// The play-list window, as the other windows see it.
ListWindow& TrackList();

} // namespace zelk
