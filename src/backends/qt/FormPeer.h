#pragma once
#include <memory>

#include "backends/qt/FormContext.h"
#include "backends/qt/FormWidget.h"
#include "backends/qt/KeyRouter.h"
#include "toolkit/Peer.h"

namespace zelk::qt {

class QtDesktop;

// The peer of a form: owns its window (and so every widget of its controls)
// and what the widgets share.
class FormPeer : public Peer {
public:
    FormPeer(TForm& form, QtDesktop* desktop);
    ~FormPeer() override;
    FormPeer(const FormPeer&) = delete;
    FormPeer& operator=(const FormPeer&) = delete;

    void changed(Prop what) override;
    void applyAll();

    FormWidget& widget() const { return *widget_; }
    FormContext& context() const { return *ctx_; }

private:
    TForm& form_;
    KeyRouter keys_;
    std::unique_ptr<FormContext> ctx_;
    std::unique_ptr<FormWidget> widget_;
};

} // namespace zelk::qt
