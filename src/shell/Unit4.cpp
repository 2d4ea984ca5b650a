#include "shell/Unit4.h"

namespace zelk {

TInfo::TInfo(Application& app) : TForm(app, "Info") {
    SetCaption("О программе");
    SetFrameless(false);
    SetBounds(0, 0, 300, 200);
    CenterOnShow = true;
}

TInfo::~TInfo() = default;

} // namespace zelk
