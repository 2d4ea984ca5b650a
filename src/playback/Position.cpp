#include "app/Unit1.h"

namespace zelk {

void TPlor::TrackPosTTimer() {}
void TPlor::TrackTimePosTimer() {}
void TPlor::TrackPosClick() {}
void TPlor::SeekBy(std::int64_t) {}

} // namespace zelk
