/*
 * Turns the window's play, pause and stop requests into steps of the transport machine: the
 * current state is read, core::Step picks an outcome and ApplyOutcome carries it out. PlayPause,
 * ResumeOrStart and PauseIfPlaying use the machine only to learn which way to go, then click the
 * window's own buttons. StartTrack passes the machine by, for a file given by path.
 * FollowTransport publishes the device's mode and file to the shared State.
 */
#include "playback/Transport.h"

#include <string>

#include "app/ListWindow.h"
#include "app/OptionValues.h"
#include "app/PlayPauseStep.h"
#include "app/Texts.h"
#include "app/Unit1.h"
#include "core/TransportMachine.h"
#include "playback/OutcomeApplier.h"
#include "playback/PlayConditions.h"
#include "playback/TransportSets.h"

namespace zelk {

namespace {

// What the machine does for one of the transport's events now.
core::TransportOutcome StepNow(TPlor& p, core::TransportEvent event, bool playable = true) {
    // Only computes the outcome; nothing changes until a caller applies it.
    return core::Step(TransportStateOf(p), event, option_values::EndOfListChoice(), playable);
}

// The play/pause rule as the machine has it: resume, pause or nothing.
PlayPauseStep PlayPauseRule(TPlor& p) {
    // Just the effect is read and the outcome is dropped, so asking for the rule neither touches
    // the device nor the window.
    switch (StepNow(p, core::TransportEvent::PlayPause).effect) {
    case core::VisibleEffect::ResumedItems:
        return PlayPauseStep::Resume;
    case core::VisibleEffect::PausedItems:
        return PlayPauseStep::Pause;
    default:
        return PlayPauseStep::None;
    }
}

core::PlayStatus StatusOf(TMPModes mode) {
    switch (mode) {
    case TMPModes::Playing:
        return core::PlayStatus::Playing;
    case TMPModes::Paused:
        return core::PlayStatus::Paused;
    // Both give Stopped; FollowTransport tells them apart through its separate open flag.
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
    const RowChecks checks = CheckRow(list, list.ItemIndex(), plor_.App().Files());
    ApplyOutcome(plor_, StepNow(plor_, core::TransportEvent::Play, checks.Playable()));
    // The boxes come after the outcome and use the checks taken before it, so they describe the
    // row that was clicked. If applying the outcome throws, no box is shown here.
    checks.Report(plor_.App());
}

void Transport::StartTrack(const std::string& path, const std::string& caption,
                           const TrackStartExtras& extras) {
    // A failed start throws out of this call, so the playing set below is shown only for a track
    // that did start.
    OpenAndPlay(plor_, path, extras.stoppedSetOnFailure);
    ShowTrackStarted(plor_, caption, extras);
}

void Transport::PauseClicked() {
    ApplyOutcome(plor_, StepNow(plor_, core::TransportEvent::PlayPause));
}

void Transport::PlayItemChosen() {
    ApplyOutcome(plor_, StepNow(plor_, core::TransportEvent::PlayItem));
}

void Transport::PlayPause(PlayPauseExtra extra) {
    TPlor& p = plor_;
    const bool retitle = extra == PlayPauseExtra::RetitleTrayItem;
    switch (PlayPauseRule(p)) {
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
    // Here None means there is nothing to resume or pause, so the play button starts a track;
    // Pause means one is already playing and is left alone.
    switch (PlayPauseRule(plor_)) {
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
    // Guarded because PlayPause alone would resume a paused track.
    if (PlayPauseRule(plor_) == PlayPauseStep::Pause) PlayPause(PlayPauseExtra::RetitleTrayItem);
}

void Transport::Stop() {
    ApplyOutcome(plor_, StepNow(plor_, core::TransportEvent::Stop));
}

// Call this after the bar has been enabled or disabled, since the loaded flag is read from it;
// ShowStopped and ShowTrackStarted keep that order.
void Transport::FollowTransport() {
    TPlor& p = plor_;
    const TMPModes mode = p.Media.Mode();
    const bool open = mode != TMPModes::NotOpen;
    // A track counts as loaded while the position bar follows it.
    p.State.SetTransport(StatusOf(mode), open, open && p.TrackPos.Enabled());
    if (!open) {
        // With nothing open, the former track's name and length must not linger in State.
        p.State.SetTrack({}, 0);
        return;
    }
    // After a gapless change the device's file is the one playing, not the one last opened.
    std::string file = p.Media.OpenFile();
    // The name last asked for stands in when the device reports no open file.
    if (file.empty()) file = p.Media.FileName;
    p.State.SetTrack(std::move(file), p.Media.Length());
}

} // namespace zelk
