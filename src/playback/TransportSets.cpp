/*
 * Switches the main window between its stopped and playing looks, leaving the device itself alone.
 * The enabled flags of the three playback timers also serve as the record of which look is on,
 * which PlaybackTimersRunning reads.
 */
#include "playback/TransportSets.h"

#include "app/ListWindow.h"
#include "app/Texts.h"
#include "app/Unit1.h"

namespace zelk {

void SetTransportControls(TPlor& p, bool enabled) {
    for (TMenuItem* item : {p.BB4, p.BB15, p.AA1, p.AA4})
        item->SetEnabled(enabled);
    for (TPictureButton* b : {&p.BBack, &p.BNext, &p.BPause, &p.BStop})
        b->SetEnabled(enabled);
}

void ShowStopped(TPlor& p) {
    p.Timer1.SetEnabled(false);
    p.TrackPos.SetProgress(0);
    p.TrackPosT.SetEnabled(false);
    p.TrackPos.SetEnabled(false);
    // Comes after the bar is disabled, or State would still report a loaded track when the device
    // has a file open.
    p.FollowTransport();
    SetTransportControls(p, false);
    p.TrackName.SetCaption(texts::PlayerName);
    p.Tray.SetHint(texts::PlayerName);
    for (TMenuItem* item : {p.BB15, p.AA1}) {
        item->SetCaption(texts::CaptionPause);
        // ShowTrackStarted sets only the caption, so a picture left at 7 by a pause goes back to 8
        // here.
        item->SetImageIndex(8);
    }
    p.TrackTimePos.SetEnabled(false);
    p.TrackTime.SetCaption(texts::ZeroTime);
}

void ShowTrackStarted(TPlor& p, const std::string& caption, const TrackStartExtras& extras) {
    p.Timer1.SetEnabled(true);
    p.TrackPosT.SetEnabled(true);
    p.TrackPos.SetEnabled(true);
    p.FollowTransport();
    p.TrackTimePos.SetEnabled(true);
    SetTransportControls(p, true);
    SetPauseItemsCaption(p, texts::CaptionPause);
    p.TrackName.SetCaption(caption);
    // Without the announcement, the list's counter and the tray hint keep what they showed.
    if (!extras.announce) return;
    TrackList().UpdateNumTrack();
    p.Tray.SetHint(texts::TrayPlaying);
}

void SetPauseItemsCaption(TPlor& p, const char* caption) {
    for (TMenuItem* item : {p.AA1, p.BB15})
        item->SetCaption(caption);
}

bool PlaybackTimersRunning(const TPlor& p) {
    // One running timer is enough, so a stop that turned off Timer1 and then failed on the device
    // still counts as running.
    return p.Timer1.Enabled() || p.TrackPosT.Enabled() || p.TrackTimePos.Enabled();
}

const char* TrayHintFor(TMPModes mode) {
    switch (mode) {
    case TMPModes::Playing:
        return texts::TrayPlaying;
    case TMPModes::Paused:
        return texts::TrayPaused;
    default:
        return texts::PlayerName;
    }
}

} // namespace zelk
