#pragma once
#include <string>

#include "app/TransportHandlers.h"
#include "toolkit/MediaPlayer.h"

namespace zelk {

class TPlor;

// Buttons BBack, BNext, BPause, BStop and the menu items AA1, AA4, BB4, BB15:
// enabled while a track is loaded, disabled by Stop.
void SetTransportControls(TPlor& plor, bool enabled);

// The stopped set and the display Stop leaves, without touching the device:
// bar at 0 and disabled, the three playback timers off, controls disabled,
// name, tray hint, pause items and time text reset.
void ShowStopped(TPlor& plor);

// The playing set a track that has started shows: the timers and controls
// enabled, the pause items saying "Пауза", the caption; when announced, the
// list's counter and the tray hint too.
void ShowTrackStarted(TPlor& plor, const std::string& caption, const TrackStartExtras& extras);

// The pause items of both menus, AA1 and BB15, show one caption.
void SetPauseItemsCaption(TPlor& plor, const char* caption);

// Whether the controls are in the playing set (any playback timer running).
bool PlaybackTimersRunning(const TPlor& plor);

// The tray hint that goes with a device mode.
const char* TrayHintFor(TMPModes mode);

} // namespace zelk
