/*
 * Copies the device's position to the bar and time text, and carries seeks the other way. The bar
 * is the meeting point: a click or an offset is written to it, then its Progress is what the
 * device receives, followed by Play, so a seek also resumes a paused track. The cue is refreshed
 * on the same tick that moves the bar.
 */
#include "playback/TrackPosition.h"

#include <algorithm>

#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "platform/Desktop.h"
#include "playback/BarPointer.h"
#include "playback/TimeFormat.h"

namespace zelk {

void TrackPosition::FollowPosition() {
    plor_.TrackPos.SetProgress(ClampToInt(plor_.Media.Position()));
    plor_.RefreshCue();
}

void TrackPosition::ShowTime() {
    plor_.TrackTime.SetCaption(FormatTrackTime(plor_.Media.Position()));
}

void TrackPosition::PositionBarClicked() {
    TGauge& bar = plor_.TrackPos;
    // Nothing is loaded while the bar is disabled.
    if (!bar.Enabled()) return;
    const int x = PointerClientX(bar, plor_.App().Platform().desktop);
    bar.SetProgress(BarValueAt(x, bar.Width(), bar.MaxValue()));
    plor_.Media.SetPosition(bar.Progress());
    plor_.Media.Play();
}

void TrackPosition::SeekStep(bool forward) {
    const std::int64_t ms = std::int64_t{option_values::SeekSeconds()} * 1000;
    SeekBy(forward ? ms : -ms);
}

void TrackPosition::SeekBy(std::int64_t deltaMs) {
    TGauge& bar = plor_.TrackPos;
    if (!bar.Enabled()) return;
    {
        // The bar must not follow the device while it moves; its interval
        // starts again afterwards, also when the move fails.
        plor_.TrackPosT.SetEnabled(false);
        // The destructor runs at the end of the inner block, so the timer is on again before Play,
        // and also when SetPosition throws.
        struct Resume {
            TTimer& timer;
            ~Resume() { timer.SetEnabled(true); }
        } resume{plor_.TrackPosT};
        // Adding as doubles keeps a huge offset from overflowing integer arithmetic before the
        // narrowing to int.
        bar.SetProgress(
            TruncToInt(static_cast<double>(bar.Progress()) + static_cast<double>(deltaMs)));
        plor_.Media.SetPosition(bar.Progress());
    }
    plor_.Media.Play();
}

void TrackPosition::SeekTo(std::int64_t positionMs) {
    TGauge& bar = plor_.TrackPos;
    if (!bar.Enabled()) return;
    // A negative time becomes 0: with the bar at 8000, the move is by -8000.
    const std::int64_t target = std::clamp<std::int64_t>(positionMs, 0, bar.MaxValue());
    SeekBy(target - bar.Progress());
}

} // namespace zelk
