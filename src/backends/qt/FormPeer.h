#pragma once
#include <functional>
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
    FormPeer(TForm& form, QtDesktop* desktop, FontFamilies& fonts);
    ~FormPeer() override;
    FormPeer(const FormPeer&) = delete;
    FormPeer& operator=(const FormPeer&) = delete;

    void changed(Prop what) override;
    void applyAll();

    // Makes the widgets of the form's controls: run once, by ensureBuilt(),
    // at the latest when the window is first shown. True when it ran now.
    void setBuilder(std::function<void()> build) { build_ = std::move(build); }
    bool ensureBuilt();

    FormWidget& widget() const { return *widget_; }
    FormContext& context() const { return *ctx_; }

private:
    TForm& form_;
    KeyRouter keys_;
    std::unique_ptr<FormContext> ctx_;
    std::unique_ptr<FormWidget> widget_;
    std::function<void()> build_;
};

} // namespace zelk::qt
