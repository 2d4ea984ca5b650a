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
#include "backends/qt/StdPeers.h"
#include "backends/qt/TextWidgets.h"
#include "backends/qt/TrayPeer.h"
#include "toolkit/Choices.h"
#include "toolkit/Edits.h"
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

// The most derived kinds first: a check box is a label too.
std::unique_ptr<ControlPeer> makePeer(TControl& c, ControlPeer* parent, QWidget* parentWidget,
                                      FormContext& ctx) {
    auto custom = [&](ControlWidget* w) { return std::make_unique<CustomPeer>(c, ctx, w); };
    if (auto* x = dynamic_cast<TCheckBox*>(&c))
        return std::make_unique<CheckBoxPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TRadioGroup*>(&c))
        return std::make_unique<RadioGroupPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TButton*>(&c))
        return std::make_unique<ButtonPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TMarquee*>(&c))
        return custom(new MarqueeWidget(*x, ctx, parentWidget));
    if (auto* x = dynamic_cast<TTabSheet*>(&c))
        return std::make_unique<TabSheetPeer>(*x, ctx, dynamic_cast<PageControlPeer*>(parent),
                                              parentWidget);
    if (auto* x = dynamic_cast<TGroupBox*>(&c))
        return std::make_unique<GroupBoxPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TPanel*>(&c))
        return custom(new TextWidget(*x, TextWidget::Kind::Panel, ctx, parentWidget));
    if (auto* x = dynamic_cast<TLabel*>(&c))
        return custom(new TextWidget(*x, TextWidget::Kind::Label, ctx, parentWidget));
    if (auto* x = dynamic_cast<TPictureButton*>(&c))
        return custom(new PictureButtonWidget(*x, ctx, parentWidget));
    if (auto* x = dynamic_cast<TImage*>(&c)) return custom(new ImageWidget(*x, ctx, parentWidget));
    if (auto* x = dynamic_cast<TGauge*>(&c)) return custom(new GaugeWidget(*x, ctx, parentWidget));
    if (auto* x = dynamic_cast<TListView*>(&c))
        return std::make_unique<ListViewPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TEdit*>(&c))
        return std::make_unique<EditPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TMemo*>(&c))
        return std::make_unique<MemoPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TSpinEdit*>(&c))
        return std::make_unique<SpinEditPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TDateTimePicker*>(&c))
        return std::make_unique<DateTimePickerPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TComboBox*>(&c))
        return std::make_unique<ComboBoxPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TColorComboBox*>(&c))
        return std::make_unique<ColorComboBoxPeer>(*x, ctx, parentWidget);
    if (auto* x = dynamic_cast<TPageControl*>(&c))
        return std::make_unique<PageControlPeer>(*x, ctx, parentWidget);
    return custom(new PlainWidget(c, ctx, parentWidget));
}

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
    std::unique_ptr<ControlPeer> peer = makePeer(control, parent, parentWidget, ctx);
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
            QTimer::singleShot(kTrayDelayMs, &window, [tray, &app = form.App()] {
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
