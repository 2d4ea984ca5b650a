#pragma once
#include <QPlainTextEdit>

#include "backends/qt/ControlPeer.h"

namespace zelk {
class TMemo;
}

namespace zelk::qt {

// Text of several lines; read-only it still lets the text be selected and
// copied, borderless it reads as a label.
class MemoPeer : public ControlPeer {
public:
    MemoPeer(TMemo& memo, FormContext& ctx, QWidget* parent);

protected:
    void apply(Prop what) override;

private:
    TMemo& memo_;
    QPlainTextEdit* widget() const { return static_cast<QPlainTextEdit*>(widget_.data()); }
};

} // namespace zelk::qt
