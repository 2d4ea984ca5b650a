#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/ListWindow.h"
#include "app/MainConcerns.h"
#include "app/PlayerCommands.h"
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
class TPlor : public TForm, public PlayerCommands {
public:
    TPlor(Application& app, const MainConcernsFactory& makeConcerns);
    ~TPlor() override;

    // PlayerCommands: through the buttons, so each acts as its button does.
    void PlayPause(PlayPauseExtra extra) override { concerns_.transport->PlayPause(extra); }
    void ResumeOrStart() override { concerns_.transport->ResumeOrStart(); }
    void PauseIfPlaying() override { concerns_.transport->PauseIfPlaying(); }
    void StopPlaying() override { BStop.Click(); }
    void NextTrack() override { BNext.Click(); }
    void PreviousTrack() override { BBack.Click(); }
    void SeekStep(bool forward) override { concerns_.position->SeekStep(forward); }
    void SeekBy(std::int64_t deltaMs) override { concerns_.position->SeekBy(deltaMs); }
    void SeekTo(std::int64_t positionMs) override { concerns_.position->SeekTo(positionMs); }
    void VolumeStep(bool up, int step) override {
        if (up)
            VolumeStepUp(step);
        else
            VolumeStepDown(step);
    }
    void RestoreWindow() override { B6->Click(); }

    // Where the settings, "config.ini" and the quick-save list live.
    const SettingsPaths Paths;
    // The volume bar the user set last (the mini player's or this window's): its value is
    // the one stored at the end.
    enum class VolumeBar { Main, Mini };
    VolumeBar LastVolumeBar = VolumeBar::Main;
    // Where each of its stored keys lives among its controls.
    core::StoredValues storedValues();
    // What the player is doing, kept current here at each change for those that must not
    // read the windows (the media-player bus).
    core::PlayerState State;
    // Brings State's transport and track up to the device and the position bar.
    void FollowTransport() { concerns_.transport->FollowTransport(); }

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
    TEdit& SoundVolume; // shows the mute memory: "0", or the volume from before a mute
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
    void FormCreate() { concerns_.startUp->FormCreate(); }
    void ProgramLoadTimer() { concerns_.startUp->ProgramLoadTimer(); }
    // Paths the program was started with, or a later start handed over: opened
    // at once, or after the deferred start-up while that has not run, so that
    // they win over the restored list. Those handed over while a batch is being
    // opened (a box of it open) wait and go as one batch after it: one box at a time.
    // leftOut counts paths a later start could not hand over.
    void OpenGivenPaths(const std::vector<std::string>& paths, std::size_t leftOut = 0) {
        concerns_.startUp->OpenGivenPaths(paths, leftOut);
    }
    void ExitExecute() { concerns_.shutdown->ExitExecute(); }
    // The exit, not asked about again: the user has just agreed to it.
    void ExitAgreed() { concerns_.shutdown->ExitAgreed(); }
    void OptionsBExecute() { concerns_.windowCommands->ToggleOptions(); }
    void PlayListBExecute() { concerns_.windowCommands->TogglePlayList(); }

    // Play-list files from the main window's menus.
    void OpenListExecute() { concerns_.listFiles->OpenList(); }
    void SaveListExecute() { concerns_.listFiles->SaveList(); }
    // The play-list window, as TrackList() gives it: it hands itself over
    // when it is made, after this window; null before.
    void SetTrackListWindow(ListWindow& list) { trackListWindow_ = &list; }
    ListWindow* TrackListWindow() const { return trackListWindow_; }

    // Transport.
    void BPlayClick() { concerns_.transport->PlayClicked(); }
    void BPauseClick() { concerns_.transport->PauseClicked(); }
    void PlayExecute() { concerns_.transport->PlayItemChosen(); }
    void StopExecute() { concerns_.transport->Stop(); }
    // Opens and plays one file and shows the playing set; a file that cannot
    // be played shows the stopped set and the error goes on.
    void StartTrack(const std::string& path, const std::string& caption,
                    const TrackStartExtras& extras) {
        concerns_.transport->StartTrack(path, caption, extras);
    }
    void NextExecute() { concerns_.listTransport->Next(); }
    void BackExecute() { concerns_.listTransport->Back(); }
    void TrackBackExecute() { concerns_.listTransport->RestartTrack(); }
    void RepitListExecute() { concerns_.listTransport->RestartList(); }
    void RepitExecute() { concerns_.listTransport->ToggleRepeatList(); }
    void Timer1Timer() { concerns_.endOfTrack->Tick(); }
    // Says once that the sound output is gone while playing.
    void ReportOutputLoss() { concerns_.endOfTrack->ReportOutputLoss(); }
    // What the device tells as it happens: the end of the track runs the
    // end-of-track step at once, rather than at the next tick.
    void MediaEventArrived(platform::MediaEvent event) {
        concerns_.endOfTrack->MediaEventArrived(event);
    }
    // Tells the device the file the end-of-track step would play next, so
    // that it goes on into it without a gap.
    void CueNextTrack() { concerns_.endOfTrack->CueNextTrack(); }
    // The same, only when that file is not the one last cued for the track
    // playing: a change of the list, the selection or the policy reaches the
    // device within a position tick, not only at the next Timer1 tick.
    void RefreshCue() { concerns_.endOfTrack->RefreshCue(); }
    void RandTrackExecute() { concerns_.listTransport->RandomTrack(); }
    void BEcjectClick() { concerns_.listTransport->AddTracks(); }

    // Position and time.
    void TrackPosTTimer() { concerns_.position->FollowPosition(); }
    void TrackTimePosTimer() { concerns_.position->ShowTime(); }
    void TrackPosClick() { concerns_.position->PositionBarClicked(); }

    // Volume.
    void SoundPosChange() { concerns_.volume->BarChanged(); }
    void SoundPosClick() { concerns_.volume->BarClicked(); }
    void ApplyVolume() { concerns_.volume->ApplyVolume(); }
    void VolumeStepUp(int step) { concerns_.volume->StepUp(step); }
    void VolumeStepDown(int step) { concerns_.volume->StepDown(step); }
    void MuteToggle() { concerns_.volume->MuteToggle(); }
    void S100Execute() { concerns_.volume->Preset(VolumePreset::Full); }
    void S75Execute() { concerns_.volume->Preset(VolumePreset::ThreeQuarters); }
    void S50Execute() { concerns_.volume->Preset(VolumePreset::Half); }
    void S25Execute() { concerns_.volume->Preset(VolumePreset::Quarter); }
    void S0Execute() { concerns_.volume->Preset(VolumePreset::Silent); }

    // Timed action.
    void SleepTimer() { concerns_.timedAction->SleepTick(); }
    // Asks as the exit does, then switches the computer off and exits.
    void PowerOffExecute() { concerns_.timedAction->PowerOff(); }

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
    void FormKeyDown(int& key) { concerns_.windowKeys->MainKeyDown(key); }
    void FormKeyUp(int& key) { concerns_.windowKeys->MainKeyUp(key); }
    // The play list's key up: its bindings live with the other window keys.
    void ListKeyUp(int& key) { concerns_.windowKeys->ListKeyUp(key); }
    void RegisterHotKeys() { concerns_.globalKeys->RegisterKeys(); }
    void UnregisterHotKeys() { concerns_.globalKeys->UnregisterKeys(); }
    void ApplicationEvents1Message(int hotKeyId) { concerns_.globalKeys->RunKey(hotKeyId); }
    void ShowKeyNames() { concerns_.keyHints->ShowKeyNames(); }
    // The settings the windows act on, as the options dialog holds them.
    OptionSource& ChosenOptions() { return *concerns_.options; }

    // Shutdown and session end.
    void FormCloseQuery(bool& canClose) { concerns_.shutdown->FormCloseQuery(canClose); }
    void FormClose(TCloseAction& action) { concerns_.shutdown->FormClose(action); }
    void SessionEnding() { concerns_.shutdown->SessionEnding(); }

private:
    // Set by the play-list window as it is made.
    ListWindow* trackListWindow_ = nullptr;
    void buildMenus();
    void wireHandlers();
    void restoreSettings();
    // Last, so the concerns go before the controls they drive.
    MainConcerns concerns_;
};

} // namespace zelk
