#include "app/Globals.h"
#include "app/Unit1.h"
#include "options/Unit3.h"
#include "playlist/Unit2.h"

namespace zelk {

void TPlor::Image5MouseDown(TMouseButton button) {
    if (button != TMouseButton::Left) return;
    // Returns once the button is up, so the list goes right under the window's new place.
    StartSystemMove();
    if (Options->AttachPL.Checked()) PlayList->AttachPlayList();
}

} // namespace zelk
