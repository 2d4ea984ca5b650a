#include "playback/Transport.h"

#include <exception>
#include <string>

#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/PlayPauseStep.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "playback/BarPointer.h"
#include "playback/OutcomeApplier.h"
#include "playback/PlayConditions.h"
#include "playback/TransportSets.h"

namespace zelk {

namespace {
constexpr const char* NoTrackSelected = "Не выбран трек, или список пуст";
constexpr const char* FormatNotSupported = "Данный формат, не поддерживается";
constexpr const char* TrackMissing = "Запрашиваемый трек, отсутствует на компьютере";
// The pictures of the pause items while paused and while playing.
constexpr int kPlayImage = 7;
constexpr int kPauseImage = 8;

// How a paused device is told to go on: the buttons toggle its pause, the
// menu items ask it to play.
enum class ResumeBy { PauseToggle, Play };

// The one play/pause toggle of the device, with what every caller shows: the
// captions of the pause items and the tray hint. Callers add their extras.
PlayPauseStep togglePlayPause(TPlor& p, ResumeBy resume) {
    const auto step = PlayPauseStepFor(p.Media.Mode());
    switch (step) {
    case PlayPauseStep::Pause:
        p.Media.Pause();
        SetPauseItemsCaption(p, texts::CaptionPlay);
        p.Tray.SetHint(texts::TrayPaused);
        break;
    case PlayPauseStep::Resume:
        SetPauseItemsCaption(p, texts::CaptionPause);
        if (resume == ResumeBy::Play)
            p.Media.Play();
        else
            p.Media.Pause();
        p.Tray.SetHint(texts::TrayPlaying);
        break;
    case PlayPauseStep::None:
        break;
    }
    return step;
}

core::PlayStatus StatusOf(TMPModes mode) {
    switch (mode) {
    case TMPModes::Playing:
        return core::PlayStatus::Playing;
    case TMPModes::Paused:
        return core::PlayStatus::Paused;
    case TMPModes::NotOpen:
    case TMPModes::Stopped:
        break;
    }
    return core::PlayStatus::Stopped;
}
} // namespace

void Transport::PlayClicked() {
    // Read the row once: the boxes below let timers move the selection.
    auto& list = TrackList().Tracks();
    const int index = list.ItemIndex();
    const bool selected = index >= 0;
    std::string path, caption;
    if (selected) {
        const TListItem& row = list.Items[index];
        caption = row.Caption;
        if (!row.SubItems.empty()) path = row.SubItems.front();
    }
    const bool present = selected && TrackFilePresent(plor_.App().Files(), path);
    const bool supported = selected && SupportedTrackFormat(path);

    if (plor_.Media.Mode() == TMPModes::Paused) {
        togglePlayPause(plor_, ResumeBy::PauseToggle);
    } else if (selected && present && supported) {
        StartTrack(path, caption, kButtonStart);
    }

    if (!selected) {
        plor_.App().ShowMessage(NoTrackSelected);
        return;
    }
    if (!supported) plor_.App().ShowMessage(FormatNotSupported);
    if (!present) plor_.App().ShowMessage(TrackMissing);
}

void Transport::OpenAndPlay(const std::string& path, bool stoppedSetOnFailure) {
    TPlor& p = plor_;
    try {
        p.Media.FileName = path;
        p.Media.Open();
        // Before it plays, so that the decoder has the next file before it
        // reaches the end of this one.
        p.CueNextTrack();
        p.Media.Play();
    } catch (...) {
        // No file is open now: stop the ticks that would keep asking the
        // device, so the error is reported once.
        if (stoppedSetOnFailure || PlaybackTimersRunning(p)) ShowStopped(p);
        throw;
    }
    p.TrackPos.SetMaxValue(ClampToInt(p.Media.Length()));
    p.TrackPos.SetProgress(0);
}

void Transport::StartTrack(const std::string& path, const std::string& caption,
                           const TrackStartExtras& extras) {
    OpenAndPlay(path, extras.stoppedSetOnFailure);
    ShowTrackStarted(plor_, caption, extras);
}

void Transport::PauseClicked() {
    togglePlayPause(plor_, ResumeBy::PauseToggle);
}

void Transport::PlayItemChosen() {
    const auto step = togglePlayPause(plor_, ResumeBy::Play);
    if (step == PlayPauseStep::None) return;
    for (TMenuItem* item : {plor_.BB15, plor_.AA1})
        item->SetImageIndex(step == PlayPauseStep::Pause ? kPlayImage : kPauseImage);
}

void Transport::PlayPause(PlayPauseExtra extra) {
    TPlor& p = plor_;
    const bool retitle = extra == PlayPauseExtra::RetitleTrayItem;
    switch (PlayPauseStepFor(p.Media.Mode())) {
    case PlayPauseStep::Resume:
        if (retitle) p.BB15->SetCaption(texts::CaptionPause);
        p.BPlay.Click();
        break;
    case PlayPauseStep::Pause:
        p.BPause.Click();
        if (retitle) p.BB15->SetCaption(texts::CaptionPlay);
        break;
    case PlayPauseStep::None:
        break;
    }
}

void Transport::ResumeOrStart() {
    switch (PlayPauseStepFor(plor_.Media.Mode())) {
    case PlayPauseStep::Resume:
        PlayPause(PlayPauseExtra::RetitleTrayItem);
        break;
    case PlayPauseStep::None:
        plor_.BPlay.Click();
        break;
    case PlayPauseStep::Pause:
        break;
    }
}

void Transport::PauseIfPlaying() {
    if (PlayPauseStepFor(plor_.Media.Mode()) == PlayPauseStep::Pause)
        PlayPause(PlayPauseExtra::RetitleTrayItem);
}

void Transport::Stop() {
    ApplyOutcome(plor_, core::Step(TransportStateOf(plor_), core::TransportEvent::Stop,
                                   option_values::EndOfListChoice()));
}

void Transport::FollowTransport() {
    TPlor& p = plor_;
    const TMPModes mode = p.Media.Mode();
    const bool open = mode != TMPModes::NotOpen;
    // A track counts as loaded while the position bar follows it.
    p.State.SetTransport(StatusOf(mode), open, open && p.TrackPos.Enabled());
    if (!open) {
        p.State.SetTrack({}, 0);
        return;
    }
    // After a gapless change the device's file is the one playing, not the one last opened.
    std::string file = p.Media.OpenFile();
    if (file.empty()) file = p.Media.FileName;
    p.State.SetTrack(std::move(file), p.Media.Length());
}

} // namespace zelk
