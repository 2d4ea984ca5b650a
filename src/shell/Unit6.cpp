#include "shell/Unit6.h"

namespace zelk {

TMiniPlayer::TMiniPlayer(Application& app) : TForm(app, "MiniPlayer") {
    SetBounds(200, 110, 200, 40);
    StandsInForMain = true;
}

TMiniPlayer::~TMiniPlayer() = default;

} // namespace zelk
