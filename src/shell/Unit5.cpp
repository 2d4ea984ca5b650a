#include "shell/Unit5.h"

namespace zelk {

TInfoTrack::TInfoTrack(Application& app) : TForm(app, "InfoTrack") {
    SetCaption("Свойства");
    SetFrameless(false);
    SetBounds(0, 0, 300, 200);
    CenterOnShow = true;
}

TInfoTrack::~TInfoTrack() = default;

} // namespace zelk
