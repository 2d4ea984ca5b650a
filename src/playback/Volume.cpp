#include "app/Unit1.h"

namespace zelk {

void TPlor::SoundPosChange() {}
void TPlor::SoundPosClick() {}
void TPlor::ApplyVolume() {}
void TPlor::VolumeStepUp(int) {}
void TPlor::VolumeStepDown(int) {}
void TPlor::MuteToggle() {}
void TPlor::S100Execute() {}
void TPlor::S75Execute() {}
void TPlor::S50Execute() {}
void TPlor::S25Execute() {}
void TPlor::S0Execute() {}

} // namespace zelk
