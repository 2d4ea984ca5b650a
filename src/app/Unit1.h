#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/MainConcerns.h"
#include "app/PlayerCommands.h"
#include "core/MuteMemory.h"
#include "core/PlayerState.h"
#include "platform/EventLoop.h"
#include "settings/SettingsPaths.h"
#include "toolkit/Application.h"
#include "toolkit/Choices.h"
#include "toolkit/Edits.h"
#include "toolkit/Form.h"
#include "toolkit/MediaPlayer.h"
#include "toolkit/Menu.h"
#include "toolkit/StdControls.h"
#include "toolkit/Timer.h"
#include "toolkit/TrayIcon.h"

namespace zelk::core {
class StoredValues;
}

namespace zelk {

// The main window: transport buttons, displays, bars, timers, the playback
// device, the tray icon and both pop-up menus. Closing it ends the program.
// Its handlers live in the folders of their concern (playback/, app/, ...).
// How a start of a track differs by its caller.
struct TrackStartExtras {
    // The tray hint and the list's track counter follow the new track.
    bool announce;
    // A failed start shows the stopped set even when nothing was playing.
    bool stoppedSetOnFailure;
};

// BPlay, on the selected row once it is checked.
inline constexpr TrackStartExtras kButtonStart{.announce = true, .stoppedSetOnFailure = false};
// Enter in the list: the selected row, as it is, nothing announced.
inline constexpr TrackStartExtras kDirectStart{.announce = false, .stoppedSetOnFailure = true};

class TPlor : public TForm, public PlayerCommands {
public:
    TPlor(Application& app, const MainConcernsFactory& makeConcerns);
    ~TPlor() override;

    // PlayerCommands: through the buttons, so each acts as its button does.
    void PlayPause(PlayPauseExtra extra) override;
    void ResumeOrStart() override;
    void PauseIfPlaying() override;
    void StopPlaying() override;
    void NextTrack() override;
    void PreviousTrack() override;
    void SeekStep(bool forward) override;
    void SeekBy(std::int64_t deltaMs) override;
    void SeekTo(std::int64_t positionMs) override;
    void VolumeStep(bool up, int step) override;
    void RestoreWindow() override;

    // Where the settings, "config.ini" and the quick-save list live.
    const SettingsPaths Paths;
    // The volume bar the user set last (the mini player's or this window's): its value is
    // the one stored at the end.
    enum class VolumeBar { Main, Mini };
    VolumeBar LastVolumeBar = VolumeBar::Main;
    // The volume to bring back at the next mute toggle.
    core::MuteMemory SavedVolume;
    // Where each of its stored keys lives among its controls.
    core::StoredValues storedValues();
    // What the player is doing, kept current here at each change for those that must not
    // read the windows (the media-player bus).
    core::PlayerState State;
    // Brings State's transport and track up to the device and the position bar.
    void FollowTransport();

    // Pictures.
    TImage& Image1; // caption strip behind the drag strip
    TImage& Image5; // caption strip: drag to move
    TImage& Image2; // body of the skin
    TImage& Image3; // caption bar, left end
    TImage& Image4; // caption bar, right end
    TImage& Image6; // caption bar, left of the strip
    TImage& Image7; // caption bar, right of the strip
    TImage& Image8; // plate right of the position bar
    TImage& Image9; // frame of the volume bar
    // Displays.
    TPanel& Panel1;
    TMarquee& TrackName;
    TLabel& TrackTime;
    TGauge& TrackPos;
    TGauge& SoundPos;
    // Buttons.
    TPictureButton& BBack;
    TPictureButton& BPlay;
    TPictureButton& BPause;
    TPictureButton& BStop;
    TPictureButton& BNext;
    TPictureButton& BHide;
    TPictureButton& BMini;
    TPictureButton& BExit;
    TPictureButton& BEcject;
    TPictureButton& BPlayList;
    // Controls the user never sees: small pieces of state and click targets.
    TCheckBox& Loadd;
    TCheckBox& CornerCh;
    TEdit& SoundVolume; // shows SavedVolume: "0", or the volume from before a mute
    TButton& BOptions;
    TButton& BHelp;
    TImage& Ring;
    // Components.
    TMediaPlayer& Media;
    TTimer& Timer1;
    TTimer& TrackPosT;
    TTimer& TrackTimePos;
    TTimer& Sleep;
    TTimer& ProgramLoad;
    TTrayIcon& Tray;
    TPopupMenu& PopupMenu1;
    TPopupMenu& PopupMenu2;

    // PopupMenu1.
    TMenuItem *A1, *AA1, *AA2, *AA3, *AA4, *A104, *AA5, *AA6;
    TMenuItem *A2, *AA7, *AA8, *AA9, *AA10, *AA11;
    TMenuItem *A100, *A3, *A101, *A4, *AA12, *AA13, *A105, *AA14, *AA15;
    TMenuItem *A102, *A5, *A6, *A7, *A103, *A8;
    // PopupMenu2.
    TMenuItem *B1, *B100, *B2, *B3, *B4, *B101, *B5, *BB1, *BB2, *B104, *BB3, *BB4, *B106, *N1;
    TMenuItem *B102, *B6, *B103, *B7, *BB5, *BB6, *BB7, *BB8, *BB9;
    TMenuItem *B8, *BB10, *BB11, *B105, *BB12, *BB13, *BB14, *BB15;

    // Start-up and commands.
    void FormCreate();
    void ProgramLoadTimer();
    // Paths the program was started with, or a later start handed over: opened
    // at once, or after the deferred start-up while that has not run, so that
    // they win over the restored list. Those handed over while a batch is being
    // opened (a box of it open) wait and go as one batch after it: one box at a time.
    // leftOut counts paths a later start could not hand over.
    void OpenGivenPaths(const std::vector<std::string>& paths, std::size_t leftOut = 0);
    void ExitExecute();
    void OptionsBExecute();
    void PlayListBExecute();

    // Play-list files from the main window's menus.
    void OpenListExecute();
    void SaveListExecute();

    // Transport.
    void BPlayClick();
    void BPauseClick();
    void PlayExecute();
    void StopExecute();
    // Opens and plays one file and shows the playing set; a file that cannot
    // be played shows the stopped set and the error goes on.
    void StartTrack(const std::string& path, const std::string& caption,
                    const TrackStartExtras& extras);
    void NextExecute();
    void BackExecute();
    void TrackBackExecute();
    void RepitListExecute();
    void RepitExecute();
    void Timer1Timer();
    // Says once that the sound output is gone while playing.
    void ReportOutputLoss();
    // What the device tells as it happens: the end of the track runs the
    // end-of-track step at once, rather than at the next tick.
    void MediaEventArrived(platform::MediaEvent event);
    // Tells the device the file the end-of-track step would play next, so
    // that it goes on into it without a gap.
    void CueNextTrack();
    // The same, only when that file is not the one last cued for the track
    // playing: a change of the list, the selection or the policy reaches the
    // device within a position tick, not only at the next Timer1 tick.
    void RefreshCue();
    void RandTrackExecute();
    void BEcjectClick();

    // Position and time.
    void TrackPosTTimer();
    void TrackTimePosTimer();
    void TrackPosClick();

    // Volume.
    void SoundPosChange();
    void SoundPosClick();
    void ApplyVolume();
    void VolumeStepUp(int step);
    void VolumeStepDown(int step);
    void MuteToggle();
    void S100Execute();
    void S75Execute();
    void S50Execute();
    void S25Execute();
    void S0Execute();

    // Timed action.
    void SleepTimer();
    // Asks as the exit does, then switches the computer off and exits.
    void PowerOffExecute();

    // Wheel, moving the window, switching to the mini player.
    // Neither wheel handler marks the event handled.
    void FormMouseWheelUp(TShiftState, bool&) { concerns_.mouse->WheelTurned(true); }
    void FormMouseWheelDown(TShiftState, bool&) { concerns_.mouse->WheelTurned(false); }
    void Image5MouseDown(TMouseButton button) { concerns_.mouse->CaptionPressed(button); }
    void BMiniClick() { concerns_.miniSwitch->SwitchToMini(); }

    // Tray and secondary windows.
    void HideExecute() { concerns_.tray->HideToTray(); }
    void TrayMinimize() { concerns_.tray->Minimize(); }
    void TrayRestore() { concerns_.tray->Restore(); }
    void TrayRestoreApp() { concerns_.tray->ApplyTaskbarOption(); }
    void TrayLButtonDblClick() { concerns_.tray->IconDoubleClicked(); }
    void B6Click() { concerns_.tray->Restore(); }
    void TrackInfoExecute() { concerns_.infoWindows->ShowTrackProperties(); }
    void BInfoExecute() { concerns_.infoWindows->ShowAbout(); }
    // Keys: window keys, system-wide keys and the key names in hints and menus.
    void FormKeyDown(int& key);
    void FormKeyUp(int& key);
    void RegisterHotKeys();
    void UnregisterHotKeys();
    void ApplicationEvents1Message(int hotKeyId);
    void ShowKeyNames();

    // Shutdown and session end.
    void FormCloseQuery(bool& canClose);
    void FormClose(TCloseAction& action);
    void SessionEnding();

private:
    // Opens and plays one file, the position bar set to its length at 0. On a
    // failure nothing is open: the stopped set is shown (when asked, or while
    // the playback timers run) and the error goes on.
    void OpenAndPlay(const std::string& path, bool stoppedSetOnFailure);
    // The track has been heard to its end: the next row or the end-of-list policy.
    void EndOfTrackStep();
    // The device went on into the file it was cued: what the step shows
    // for it, or the step itself when that file is no longer the one to play.
    void ContinueIntoNextRow();
    // Passes the device's events to this window on the loop.
    void ListenToMedia(platform::EventLoop& loop);
    // What StartTrack shows once the track plays.
    void ShowTrackStarted(const std::string& caption, const TrackStartExtras& extras);
    void restoreLastSession();
    void openGivenBatch(const std::vector<std::string>& paths, std::size_t leftOut);
    std::vector<std::string> givenPaths_;
    std::size_t givenLeftOut_ = 0;
    // What CueNextTrack last told the device: the file playing and the one cued.
    std::pair<std::string, std::string> lastCue_;
    bool openingGiven_ = false;
    // The end of the program runs once, whichever way it comes.
    bool ending_ = false;
    // A close query that is asking the user answers further queries with "no".
    bool confirmingClose_ = false;
    // The user has just agreed to the exit: the close query does not ask again.
    bool exitConfirmed_ = false;
    // The loss of the sound output under way has been told.
    std::uint64_t outputLossesTold_ = 0;
    void buildMenus();
    void wireHandlers();
    void restoreSettings();
    // Last, so the concerns go before the controls they drive.
    MainConcerns concerns_;
};

} // namespace zelk
