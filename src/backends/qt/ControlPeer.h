#pragma once
#include <QPointer>
#include <QWidget>

#include "toolkit/Peer.h"

namespace zelk {
class TControl;
}

namespace zelk::qt {

class FormContext;

// The peer of one control: keeps its widget in step with the control's
// place, visibility, enabling, hint, cursor, colour and font, and hands the
// rest to apply(). The widget is a child of the parent control's container.
class ControlPeer : public Peer {
public:
    ControlPeer(TControl& control, FormContext& ctx, QWidget* widget);
    ~ControlPeer() override;
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;

    void changed(Prop what) final;
    // Reads every property once, after the peer is installed.
    void applyAll();
    // Called once the children's peers exist.
    virtual void childrenBuilt() {}

    QWidget* widget() const { return widget_; }
    // Where the children's widgets go.
    virtual QWidget* container() const { return widget_; }
    // Skinned widgets open their context menu on the press.
    virtual bool ownContextMenu() const { return false; }

protected:
    virtual void apply(Prop what) = 0;
    // Pages of a tab widget are placed by it.
    virtual bool placesItself() const { return false; }
    TControl& control_;
    FormContext& ctx_;
    QPointer<QWidget> widget_;
};

} // namespace zelk::qt
