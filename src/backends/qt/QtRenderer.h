#pragma once
#include "backends/qt/FontFamilies.h"
#include "platform/Renderer.h"

class QWidget;

namespace zelk {
class TComponent;
class TControl;
} // namespace zelk

namespace zelk::qt {

class ControlPeer;
class FormContext;
class QtDesktop;

// Shows the toolkit's forms as Qt widgets: a window per form, a widget per
// control, a menu per context menu and the tray icon.
class QtRenderer : public platform::Renderer {
public:
    // The desktop learns of every window made (for the taskbar state); may be null.
    explicit QtRenderer(QtDesktop* desktop = nullptr) : desktop_(desktop) {}

    void attach(TForm& form) override;
    void bringToFront(TForm& form) override;

    // The window of an attached form, or null.
    static QWidget* windowOf(TForm& form);
    // The widget of an attached control (made now if its window was never
    // shown), or null.
    static QWidget* widgetOf(TControl& control);

private:
    void build(TControl& control, ControlPeer* parent, QWidget* parentWidget, FormContext& ctx);
    void attachComponents(TComponent& owner, TForm& form, QWidget& window);
    QtDesktop* desktop_;
    FontFamilies fonts_;
};

} // namespace zelk::qt
