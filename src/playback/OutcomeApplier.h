#pragma once
#include <functional>
#include <string>

#include "app/TransportHandlers.h"
#include "core/TransportMachine.h"

namespace zelk {

class TPlor;

// The transport as the machine sees it: the device's mode (nothing open
// counts as stopped), the list's selection and its size.
core::TransportState TransportStateOf(TPlor& plor);

// What carrying out an outcome needs beside it.
struct OutcomeContext {
    // How a track it starts is shown, and whether a failed start shows the
    // stopped set even when nothing was playing.
    TrackStartExtras extras = kButtonStart;
    // Said after the selection moves, before the device is asked: the
    // caller's boxes, in the order the window has always shown them.
    std::function<void()> beforeCalls;
    // The device has already gone on into the row by itself: its calls are
    // left out, only what the window shows is carried out.
    bool deviceAlreadyThere = false;
};

// Opens and plays one file the machine did not choose (Enter in the list),
// as an outcome's Open and Play do, the position bar set to its length at 0.
// On a failure nothing is open: the stopped set is shown (when asked, or while
// the playback timers run) and the error goes on.
void OpenAndPlay(TPlor& plor, const std::string& path, bool stoppedSetOnFailure);

// Carries out one outcome of the machine on the main window: the selection
// moves to its row, the device gets its calls in order, then the window
// shows its visible effect. A call that fails leaves the effect unshown
// and the error goes on.
void ApplyOutcome(TPlor& plor, const core::TransportOutcome& outcome,
                  const OutcomeContext& context = {});

} // namespace zelk
