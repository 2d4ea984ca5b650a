/*
 * Keeps the position bar and time text in step with the device and turns seeks into device
 * positions. SeekStep and SeekTo both reduce to a signed offset for SeekBy, which moves the bar
 * first and then sends the device the value read back from it. A disabled bar makes every seek a
 * no-op.
 */
#include <algorithm>

#include "app/OptionValues.h"
#include "app/Unit1.h"
#include "platform/Desktop.h"
#include "playback/BarPointer.h"
#include "playback/TimeFormat.h"

namespace zelk {

void TPlor::TrackPosTTimer() {
    TrackPos.SetProgress(ClampToInt(Media.Position()));
    RefreshCue();
}

void TPlor::TrackTimePosTimer() {
    TrackTime.SetCaption(FormatTrackTime(Media.Position()));
}

void TPlor::TrackPosClick() {
    // Nothing is loaded while the bar is disabled.
    if (!TrackPos.Enabled()) return;
    const int x = PointerClientX(TrackPos, App().Platform().desktop);
    TrackPos.SetProgress(BarValueAt(x, TrackPos.Width(), TrackPos.MaxValue()));
    Media.SetPosition(TrackPos.Progress());
    Media.Play();
}

void TPlor::SeekStep(bool forward) {
    // Widened before multiplying, so the product is 64-bit: 5 seconds gives 5000 or -5000.
    const std::int64_t ms = std::int64_t{option_values::SeekSeconds()} * 1000;
    SeekBy(forward ? ms : -ms);
}

void TPlor::SeekBy(std::int64_t deltaMs) {
    if (!TrackPos.Enabled()) return;
    {
        // The bar must not follow the device while it moves; its interval
        // starts again afterwards, also when the move fails.
        TrackPosT.SetEnabled(false);
        struct Resume {
            TTimer& timer;
            ~Resume() { timer.SetEnabled(true); }
        } resume{TrackPosT};
        TrackPos.SetProgress(
            TruncToInt(static_cast<double>(TrackPos.Progress()) + static_cast<double>(deltaMs)));
        Media.SetPosition(TrackPos.Progress());
    }
    Media.Play();
}

void TPlor::SeekTo(std::int64_t positionMs) {
    if (!TrackPos.Enabled()) return;
    // With the bar at 30000 of 200000, a request for 250000 is clamped to 200000 and becomes a
    // move by 170000.
    const std::int64_t target = std::clamp<std::int64_t>(positionMs, 0, TrackPos.MaxValue());
    SeekBy(target - TrackPos.Progress());
}

} // namespace zelk
