#pragma once
#include "toolkit/Control.h"
#include "toolkit/StringList.h"

namespace zelk {

// A list of strings on a window; the player keeps one unseen as a buffer for
// reading and writing files and listing folders.
class TListBox : public TControl {
public:
    using TControl::TControl;
    void accept(ControlVisitor& v) override { v.visit(*this); }
    TStringList Items;
};

} // namespace zelk
