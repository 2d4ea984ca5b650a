#include "playback/OutcomeApplier.h"

#include <exception>
#include <string>

#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "playback/BarPointer.h"
#include "playback/TransportSets.h"
#include "settings/ConfigIni.h"

namespace zelk {

namespace {

using core::DeviceCall;
using core::VisibleEffect;

// One outcome being carried out.
struct Carrying {
    TPlor& p;
    const core::TransportOutcome& outcome;
    const OutcomeContext& context;
    // Where the stopped track was could not be kept: said after the stopped set.
    std::string stopError;

    const TListItem& row() const { return TrackList().Tracks().Items[outcome.state.row]; }
    std::string path() const {
        const TListItem& r = row();
        return r.SubItems.empty() ? std::string() : r.SubItems.front();
    }
};

using Action = void (*)(Carrying&);

// The pictures of the pause items while paused and while playing.
constexpr int kPlayImage = 7;
constexpr int kPauseImage = 8;

// No file is open after a failed start: the ticks that would keep asking the
// device stop, so the error is reported once.
void stoppedAfterAFailedStart(TPlor& p, bool stoppedSetOnFailure) {
    if (stoppedSetOnFailure || PlaybackTimersRunning(p)) ShowStopped(p);
}

void stoppedAfterAFailedStart(Carrying& c) {
    stoppedAfterAFailedStart(c.p, c.context.extras.stoppedSetOnFailure);
}

void openFile(TPlor& p, const std::string& path) {
    p.Media.FileName = path;
    p.Media.Open();
}

// The next file is cued before the play, so that the decoder has it before it
// reaches the end of this one.
void cueAndPlay(TPlor& p) {
    p.CueNextTrack();
    p.Media.Play();
}

// A file that cannot be written must not keep the track playing (or the
// program from closing): the device stops first, the error is said after.
void keepPositionAndStop(Carrying& c) {
    TPlor& p = c.p;
    const auto mode = p.Media.Mode();
    if ((mode == TMPModes::Playing || mode == TMPModes::Paused) &&
        option_values::KeepsTrackPosition()) {
        try {
            WriteConfigIni(p.App().Files(), p.Paths.config, p.TrackPos.MaxValue(),
                           p.TrackPos.Progress(), TrackList().Tracks().ItemIndex());
        } catch (const std::exception& e) {
            c.stopError = e.what();
        }
    }
    // Before the device, which may refuse: no tick asks it again.
    p.Timer1.SetEnabled(false);
    p.Media.Stop();
}

struct CallRow {
    DeviceCall call;
    Action run;
    Action onFailure;
};

const CallRow kCalls[] = {
    {DeviceCall::Open, [](Carrying& c) { openFile(c.p, c.path()); }, stoppedAfterAFailedStart},
    {DeviceCall::Play, [](Carrying& c) { cueAndPlay(c.p); }, stoppedAfterAFailedStart},
    {DeviceCall::PauseToggle, [](Carrying& c) { c.p.Media.Pause(); }, nullptr},
    {DeviceCall::Resume, [](Carrying& c) { c.p.Media.Play(); }, nullptr},
    {DeviceCall::Stop, keepPositionAndStop, nullptr},
    {DeviceCall::Eject, [](Carrying& c) { c.p.Media.Eject(); }, nullptr},
};

// The position bar follows the track just started, from its start.
void barAtTheStart(TPlor& p) {
    p.TrackPos.SetMaxValue(ClampToInt(p.Media.Length()));
    p.TrackPos.SetProgress(0);
}

void pausedItems(Carrying& c) {
    SetPauseItemsCaption(c.p, texts::CaptionPlay);
    c.p.Tray.SetHint(texts::TrayPaused);
}

void resumedItems(Carrying& c) {
    SetPauseItemsCaption(c.p, texts::CaptionPause);
    c.p.Tray.SetHint(texts::TrayPlaying);
}

void itemPictures(TPlor& p, int image) {
    for (TMenuItem* item : {p.BB15, p.AA1})
        item->SetImageIndex(image);
}

void stoppedSet(Carrying& c) {
    ShowStopped(c.p);
    if (!c.stopError.empty()) c.p.App().ShowException(c.stopError);
}

struct EffectRow {
    VisibleEffect effect;
    Action show;
};

const EffectRow kEffects[] = {
    {VisibleEffect::None, [](Carrying&) {}},
    {VisibleEffect::PlayingSet,
     [](Carrying& c) {
         barAtTheStart(c.p);
         ShowTrackStarted(c.p, c.row().Caption, c.context.extras);
     }},
    {VisibleEffect::NextRowShown,
     [](Carrying& c) {
         barAtTheStart(c.p);
         c.p.TrackName.SetCaption(c.row().Caption);
         TrackList().UpdateNumTrack();
     }},
    {VisibleEffect::PausedItems, pausedItems},
    {VisibleEffect::ResumedItems, resumedItems},
    {VisibleEffect::PausedItemsPictured,
     [](Carrying& c) {
         pausedItems(c);
         itemPictures(c.p, kPlayImage);
     }},
    {VisibleEffect::ResumedItemsPictured,
     [](Carrying& c) {
         resumedItems(c);
         itemPictures(c.p, kPauseImage);
     }},
    {VisibleEffect::StoppedSet, stoppedSet},
    // Stopped first, so a refused close leaves a stopped player.
    {VisibleEffect::ClosePlayer,
     [](Carrying& c) {
         stoppedSet(c);
         c.p.ExitExecute();
     }},
};

const CallRow& callRow(DeviceCall call) {
    for (const CallRow& r : kCalls)
        if (r.call == call) return r;
    std::terminate(); // every call has its row
}

const EffectRow& effectRow(VisibleEffect effect) {
    for (const EffectRow& r : kEffects)
        if (r.effect == effect) return r;
    std::terminate(); // every effect has its row
}

} // namespace

void OpenAndPlay(TPlor& p, const std::string& path, bool stoppedSetOnFailure) {
    try {
        openFile(p, path);
        cueAndPlay(p);
    } catch (...) {
        stoppedAfterAFailedStart(p, stoppedSetOnFailure);
        throw;
    }
    barAtTheStart(p);
}

core::TransportState TransportStateOf(TPlor& p) {
    using core::PlayState;
    const auto& list = TrackList().Tracks();
    PlayState play = PlayState::Stopped;
    if (p.Media.Mode() == TMPModes::Playing) play = PlayState::Playing;
    if (p.Media.Mode() == TMPModes::Paused) play = PlayState::Paused;
    return {play, list.ItemIndex(), list.Items.Count()};
}

void ApplyOutcome(TPlor& p, const core::TransportOutcome& outcome, const OutcomeContext& context) {
    auto& list = TrackList().Tracks();
    list.SetItemIndex(outcome.state.row);
    if (context.beforeCalls) context.beforeCalls();
    Carrying c{p, outcome, context, {}};
    if (!context.deviceAlreadyThere) {
        for (DeviceCall call : outcome.calls) {
            const CallRow& r = callRow(call);
            try {
                r.run(c);
            } catch (...) {
                if (r.onFailure) r.onFailure(c);
                throw;
            }
        }
    }
    effectRow(outcome.effect).show(c);
}

} // namespace zelk
