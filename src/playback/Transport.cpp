#include <exception>
#include <string>

#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/PlayPauseStep.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "playback/BarPointer.h"
#include "playback/PlayConditions.h"
#include "playback/TransportSets.h"
#include "settings/ConfigIni.h"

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
} // namespace

void TPlor::BPlayClick() {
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
    const bool present = selected && TrackFilePresent(App().Files(), path);
    const bool supported = selected && SupportedTrackFormat(path);

    if (Media.Mode() == TMPModes::Paused) {
        togglePlayPause(*this, ResumeBy::PauseToggle);
    } else if (selected && present && supported) {
        StartTrack(path, caption, kButtonStart);
    }

    if (!selected) {
        App().ShowMessage(NoTrackSelected);
        return;
    }
    if (!supported) App().ShowMessage(FormatNotSupported);
    if (!present) App().ShowMessage(TrackMissing);
}

void TPlor::OpenAndPlay(const std::string& path, bool stoppedSetOnFailure) {
    try {
        Media.FileName = path;
        Media.Open();
        // Before it plays, so that the decoder has the next file before it
        // reaches the end of this one.
        CueNextTrack();
        Media.Play();
    } catch (...) {
        // No file is open now: stop the ticks that would keep asking the
        // device, so the error is reported once.
        if (stoppedSetOnFailure || PlaybackTimersRunning(*this)) ShowStopped(*this);
        throw;
    }
    TrackPos.SetMaxValue(ClampToInt(Media.Length()));
    TrackPos.SetProgress(0);
}

void TPlor::StartTrack(const std::string& path, const std::string& caption,
                       const TrackStartExtras& extras) {
    OpenAndPlay(path, extras.stoppedSetOnFailure);
    ShowTrackStarted(caption, extras);
}

void TPlor::ShowTrackStarted(const std::string& caption, const TrackStartExtras& extras) {
    Timer1.SetEnabled(true);
    TrackPosT.SetEnabled(true);
    TrackPos.SetEnabled(true);
    FollowTransport();
    TrackTimePos.SetEnabled(true);
    SetTransportControls(*this, true);
    SetPauseItemsCaption(*this, texts::CaptionPause);
    TrackName.SetCaption(caption);
    if (!extras.announce) return;
    TrackList().UpdateNumTrack();
    Tray.SetHint(texts::TrayPlaying);
}

void TPlor::BPauseClick() {
    togglePlayPause(*this, ResumeBy::PauseToggle);
}

void TPlor::PlayExecute() {
    const auto step = togglePlayPause(*this, ResumeBy::Play);
    if (step == PlayPauseStep::None) return;
    for (TMenuItem* item : {BB15, AA1})
        item->SetImageIndex(step == PlayPauseStep::Pause ? kPlayImage : kPauseImage);
}

void TPlor::PlayPause(PlayPauseExtra extra) {
    const bool retitle = extra == PlayPauseExtra::RetitleTrayItem;
    switch (PlayPauseStepFor(Media.Mode())) {
    case PlayPauseStep::Resume:
        if (retitle) BB15->SetCaption(texts::CaptionPause);
        BPlay.Click();
        break;
    case PlayPauseStep::Pause:
        BPause.Click();
        if (retitle) BB15->SetCaption(texts::CaptionPlay);
        break;
    case PlayPauseStep::None:
        break;
    }
}

void TPlor::ResumeOrStart() {
    switch (PlayPauseStepFor(Media.Mode())) {
    case PlayPauseStep::Resume:
        PlayPause(PlayPauseExtra::RetitleTrayItem);
        break;
    case PlayPauseStep::None:
        BPlay.Click();
        break;
    case PlayPauseStep::Pause:
        break;
    }
}

void TPlor::PauseIfPlaying() {
    if (PlayPauseStepFor(Media.Mode()) == PlayPauseStep::Pause)
        PlayPause(PlayPauseExtra::RetitleTrayItem);
}

void TPlor::StopExecute() {
    const auto mode = Media.Mode();
    std::string configError;
    if ((mode == TMPModes::Playing || mode == TMPModes::Paused) &&
        option_values::KeepsTrackPosition()) {
        // A file that cannot be written must not keep the track playing (or
        // the program from closing): stop first, report afterwards.
        try {
            WriteConfigIni(App().Files(), Paths.config, TrackPos.MaxValue(), TrackPos.Progress(),
                           TrackList().Tracks().ItemIndex());
        } catch (const std::exception& e) {
            configError = e.what();
        }
    }
    Timer1.SetEnabled(false);
    Media.Stop();
    Media.Eject();
    ShowStopped(*this);
    if (!configError.empty()) App().ShowException(configError);
}

} // namespace zelk
