#include "app/Unit1.h"

namespace zelk {

void TPlor::BPlayClick() {}
void TPlor::BPauseClick() {}
void TPlor::PlayExecute() {}
void TPlor::StopExecute() {}
void TPlor::NextExecute() {}
void TPlor::BackExecute() {}
void TPlor::TrackBackExecute() {}
void TPlor::RepitListExecute() {}
void TPlor::RepitExecute() {}
void TPlor::Timer1Timer() {}
void TPlor::RandTrackExecute() {}
void TPlor::BEcjectClick() {}

} // namespace zelk
