#include <exception>
#include <string>

#include "app/Globals.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playback/BarPointer.h"
#include "playback/PlayConditions.h"
#include "playback/TransportSets.h"
#include "playlist/Unit2.h"
#include "settings/ConfigIni.h"

namespace zelk {

namespace {
constexpr const char* NoTrackSelected = "Не выбран трек, или список пуст";
constexpr const char* FormatNotSupported = "Данный формат, не поддерживается";
constexpr const char* TrackMissing = "Запрашиваемый трек, отсутствует на компьютере";
} // namespace

void TPlor::BPlayClick() {
    // Read the row once: the boxes below let timers move the selection.
    auto& list = PlayList->ListView1;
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
        AA1->SetCaption(texts::CaptionPause);
        BB15->SetCaption(texts::CaptionPause);
        Media.Pause();
        Tray.SetHint(texts::TrayPlaying);
    } else if (selected && present && supported) {
        try {
            Media.FileName = path;
            Media.Open();
            Media.Play();
        } catch (...) {
            // No file is open now: stop the ticks that would keep asking the
            // device, so the error is reported once.
            if (PlaybackTimersRunning(*this)) ShowStopped(*this);
            throw;
        }
        Timer1.SetEnabled(true);
        TrackPosT.SetEnabled(true);
        TrackPos.SetMaxValue(ClampToInt(Media.Length()));
        TrackPos.SetProgress(0);
        TrackPos.SetEnabled(true);
        TrackTimePos.SetEnabled(true);
        SetTransportControls(*this, true);
        AA1->SetCaption(texts::CaptionPause);
        BB15->SetCaption(texts::CaptionPause);
        TrackName.SetCaption(caption);
        PlayList->UpdateNumTrack();
        Tray.SetHint(texts::TrayPlaying);
    }

    if (!selected) {
        App().ShowMessage(NoTrackSelected);
        return;
    }
    if (!supported) App().ShowMessage(FormatNotSupported);
    if (!present) App().ShowMessage(TrackMissing);
}

void TPlor::BPauseClick() {
    const auto mode = Media.Mode();
    if (mode == TMPModes::Playing) {
        Media.Pause();
        AA1->SetCaption(texts::CaptionPlay);
        BB15->SetCaption(texts::CaptionPlay);
        Tray.SetHint(texts::TrayPaused);
    } else if (mode == TMPModes::Paused) {
        Media.Pause();
        AA1->SetCaption(texts::CaptionPause);
        BB15->SetCaption(texts::CaptionPause);
        Tray.SetHint(texts::TrayPlaying);
    }
}

void TPlor::PlayExecute() {
    const auto mode = Media.Mode();
    if (mode == TMPModes::Playing) {
        Media.Pause();
        BB15->SetCaption(texts::CaptionPlay);
        BB15->SetImageIndex(7);
        AA1->SetCaption(texts::CaptionPlay);
        AA1->SetImageIndex(7);
        Tray.SetHint(texts::TrayPaused);
    } else if (mode == TMPModes::Paused) {
        BB15->SetCaption(texts::CaptionPause);
        Media.Play();
        BB15->SetImageIndex(8);
        AA1->SetCaption(texts::CaptionPause);
        AA1->SetImageIndex(8);
        Tray.SetHint(texts::TrayPlaying);
    }
}

void TPlor::StopExecute() {
    const auto mode = Media.Mode();
    std::string configError;
    if ((mode == TMPModes::Playing || mode == TMPModes::Paused) &&
        Options->TrackPosStart.Checked()) {
        // A file that cannot be written must not keep the track playing (or
        // the program from closing): stop first, report afterwards.
        try {
            WriteConfigIni(App().Files(), Paths.config, TrackPos.MaxValue(), TrackPos.Progress(),
                           PlayList->ListView1.ItemIndex());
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
