#include "backends/qt/QtRenderer.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include "backends/qt/ControlPeer.h"
#include "backends/qt/CustomPeer.h"
#include "backends/qt/FormPeer.h"
#include "backends/qt/GaugeWidget.h"
#include "backends/qt/KeyRouter.h"
#include "backends/qt/ListViewWidget.h"
#include "backends/qt/MarqueeWidget.h"
#include "backends/qt/MemoPeer.h"
#include "backends/qt/MenuPeer.h"
#include "backends/qt/PictureWidgets.h"
#include "backends/qt/QtDesktop.h"
#include "backends/qt/StdPeers.h"
#include "backends/qt/TextWidgets.h"
#include "backends/qt/TrayHosts.h"
#include "backends/qt/TrayPeer.h"
#include "toolkit/Choices.h"
#include "toolkit/ControlVisitor.h"
#include "toolkit/Edits.h"
#include "toolkit/ListBox.h"
#include "toolkit/ListView.h"
#include "toolkit/Memo.h"
#include "toolkit/Menu.h"
#include "toolkit/Pages.h"
#include "toolkit/StdControls.h"
#include "toolkit/TrayIcon.h"

namespace zelk::qt {
namespace {

// After the first window has been drawn.
constexpr int kTrayDelayMs = 300;

// A control of a kind the backend does not know: a plain container.
class PlainWidget : public ControlWidget {
public:
    using ControlWidget::ControlWidget;
};

// Makes the peer for the kind of control it visits.
class PeerMaker final : public ControlVisitor {
public:
    PeerMaker(ControlPeer* parent, QWidget* parentWidget, FormContext& ctx)
        : parent_(parent), parentWidget_(parentWidget), ctx_(ctx) {}

    std::unique_ptr<ControlPeer> make(TControl& c) {
        c.accept(*this);
        return std::move(peer_);
    }

    void visit(TControl& c) override { custom(c, new PlainWidget(c, ctx_, parentWidget_)); }
    void visit(TListBox& c) override { custom(c, new PlainWidget(c, ctx_, parentWidget_)); }
    void visit(TLabel& c) override {
        custom(c, new TextWidget(c, TextWidget::Kind::Label, ctx_, parentWidget_));
    }
    void visit(TPanel& c) override {
        custom(c, new TextWidget(c, TextWidget::Kind::Panel, ctx_, parentWidget_));
    }
    void visit(TMarquee& c) override { custom(c, new MarqueeWidget(c, ctx_, parentWidget_)); }
    void visit(TImage& c) override { custom(c, new ImageWidget(c, ctx_, parentWidget_)); }
    void visit(TPictureButton& c) override {
        custom(c, new PictureButtonWidget(c, ctx_, parentWidget_));
    }
    void visit(TGauge& c) override { custom(c, new GaugeWidget(c, ctx_, parentWidget_)); }
    void visit(TGroupBox& c) override { standard<GroupBoxPeer>(c); }
    void visit(TButton& c) override { standard<ButtonPeer>(c); }
    void visit(TCheckBox& c) override { standard<CheckBoxPeer>(c); }
    void visit(TRadioGroup& c) override { standard<RadioGroupPeer>(c); }
    void visit(TComboBox& c) override { standard<ComboBoxPeer>(c); }
    void visit(TColorComboBox& c) override { standard<ColorComboBoxPeer>(c); }
    void visit(TEdit& c) override { standard<EditPeer>(c); }
    void visit(TSpinEdit& c) override { standard<SpinEditPeer>(c); }
    void visit(TDateTimePicker& c) override { standard<DateTimePickerPeer>(c); }
    void visit(TMemo& c) override { standard<MemoPeer>(c); }
    void visit(TListView& c) override { standard<ListViewPeer>(c); }
    void visit(TPageControl& c) override { standard<PageControlPeer>(c); }
    void visit(TTabSheet& c) override {
        peer_ = std::make_unique<TabSheetPeer>(c, ctx_, dynamic_cast<PageControlPeer*>(parent_),
                                               parentWidget_);
    }

private:
    // The widget belongs to its Qt parent.
    void custom(TControl& c, ControlWidget* w) { peer_ = std::make_unique<CustomPeer>(c, ctx_, w); }
    template <class PeerKind, class Kind> void standard(Kind& c) {
        peer_ = std::make_unique<PeerKind>(c, ctx_, parentWidget_);
    }

    ControlPeer* parent_;
    QWidget* parentWidget_;
    FormContext& ctx_;
    std::unique_ptr<ControlPeer> peer_;
};

} // namespace

void QtRenderer::attach(TForm& form) {
    auto peer = std::make_unique<FormPeer>(form, desktop_, fonts_);
    FormPeer& formPeer = *peer;
    form.peer.set(std::move(peer));
    // A hidden window gets its controls' widgets when it is first shown: at
    // start most windows are hidden, and some are never opened.
    formPeer.setBuilder([this, &form, &formPeer] {
        for (TControl* child : form.Children())
            build(*child, nullptr, &formPeer.widget(), formPeer.context());
    });
    if (form.Visible()) formPeer.ensureBuilt();
    attachComponents(form, form, formPeer.widget());
    // Last, so that a form visible from its creation shows with all its controls.
    formPeer.applyAll();
}

void QtRenderer::build(TControl& control, ControlPeer* parent, QWidget* parentWidget,
                       FormContext& ctx) {
    std::unique_ptr<ControlPeer> peer = PeerMaker(parent, parentWidget, ctx).make(control);
    ControlPeer& p = *peer;
    control.peer.set(std::move(peer));
    p.widget()->setObjectName(QString::fromStdString(control.Name()));
    p.applyAll();
    ctx.keys.add(*p.widget(), control, p.ownContextMenu());
    for (TControl* child : control.Children())
        build(*child, &p, p.container(), ctx);
    p.childrenBuilt();
}

void QtRenderer::attachComponents(TComponent& owner, TForm& form, QWidget& window) {
    // Menus before the tray icon, which opens one.
    for (TComponent* c : owner.Components())
        if (auto* menu = dynamic_cast<TPopupMenu*>(c))
            menu->Root().peer.set(std::make_unique<MenuPeer>(*menu, form.App(), &window));
    for (TComponent* c : owner.Components()) {
        if (auto* tray = dynamic_cast<TTrayIcon*>(c)) {
            // Made once the windows are up: looking for a tray asks the X
            // server and the session bus and would hold up the start. On X11
            // it is made also while no tray is there: it docks when one
            // appears. The window outlives neither the icon nor the timer.
            QTimer::singleShot(kTrayDelayMs, &window, [tray, &app = form.App(), this] {
                // Qt takes the kind of icon once, here: a StatusNotifierItem
                // where a host is registered, else one that docks in an X tray.
                if (desktop_) desktop_->iconIsNotifierItem(notifierHostRegistered());
                if (QSystemTrayIcon::isSystemTrayAvailable() ||
                    QGuiApplication::platformName() == QLatin1String("xcb"))
                    tray->peer.set(std::make_unique<TrayPeer>(*tray, app));
            });
        } else if (!dynamic_cast<TPopupMenu*>(c)) {
            attachComponents(*c, form, window);
        }
    }
}

void QtRenderer::bringToFront(TForm& form) {
    QWidget* window = windowOf(form);
    // A hidden window stays hidden: the toolkit decides what is shown.
    if (!window || !form.Showing()) return;
    if (!window->isVisible()) window->show();
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
}

QWidget* QtRenderer::windowOf(TForm& form) {
    auto* peer = dynamic_cast<FormPeer*>(form.peer.get());
    return peer ? &peer->widget() : nullptr;
}

QWidget* QtRenderer::widgetOf(TControl& control) {
    if (auto* form = dynamic_cast<TForm*>(&control)) return windowOf(*form);
    if (!control.peer.get()) {
        // Its window has not been shown yet: make the widgets now.
        TControl* top = &control;
        while (top->Parent())
            top = top->Parent();
        auto* form = dynamic_cast<TForm*>(top);
        auto* formPeer = form ? dynamic_cast<FormPeer*>(form->peer.get()) : nullptr;
        // The window's own state goes over its new children, as when it is made.
        if (formPeer && formPeer->ensureBuilt()) formPeer->applyAll();
    }
    auto* peer = dynamic_cast<ControlPeer*>(control.peer.get());
    return peer ? peer->widget() : nullptr;
}

} // namespace zelk::qt
