#pragma once
#include "backends/qt/ControlPeer.h"
#include "backends/qt/ControlWidget.h"

namespace zelk::qt {

// The peer of a control the backend paints itself: every change goes to its widget.
class CustomPeer : public ControlPeer {
public:
    CustomPeer(TControl& control, FormContext& ctx, ControlWidget* widget)
        : ControlPeer(control, ctx, widget) {}
    bool ownContextMenu() const override { return true; }

protected:
    void apply(Prop what) override {
        if (auto* w = static_cast<ControlWidget*>(widget())) w->controlChanged(what);
    }
};

} // namespace zelk::qt
