/*
 * Sends the X root window a made-up configure event carrying a window's place, but only when the
 * window manager names itself as Weston's. The manager is found in two steps, from the root's
 * check property to a window and from that to its name. This costs several round trips at each
 * call, and any failed step leaves the window alone.
 */
#include "backends/qt/X11MapPlace.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "backends/qt/XcbAtom.h"

namespace zelk::qt {
namespace {

// The window a property of the root names (EWMH's window manager check).
xcb_window_t windowProperty(xcb_connection_t* c, xcb_window_t of, xcb_atom_t property) {
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, of, property, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    // A property that isn't set still brings a reply, with format 0 and no value, so the reply
    // alone proves nothing.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool westonManages(xcb_connection_t* c, xcb_window_t root) {
    const xcb_window_t wm = windowProperty(c, root, XcbAtom(c, "_NET_SUPPORTING_WM_CHECK"));
    if (wm == XCB_WINDOW_NONE) return false;
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, wm, XcbAtom(c, "_NET_WM_NAME"),
                                                XcbAtom(c, "UTF8_STRING"), 0, 16),
                               nullptr),
        &std::free);
    if (!reply) return false;
    // The value has no terminating zero, so its length comes from the reply. Sixteen units leave
    // room for 64 bytes, ample for the name compared here.
    const std::string_view name(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                static_cast<size_t>(xcb_get_property_value_length(reply.get())));
    return name == "Weston WM";
}

} // namespace

void tellWestonPlaceBeforeMap(QWindow& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || !westonManages(c, screen->root)) return;
    // The manager keeps the place of the last configure it saw of the window
    // or its frame: a configure of the window itself, as the server would
    // tell of a top-level window, in the server's pixels.
    const qreal ratio = window.devicePixelRatio();
    // Zeroed first, so the fields not set below say no sibling, no border and no
    // override-redirect.
    xcb_configure_notify_event_t event{};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = screen->root;
    event.window = static_cast<xcb_window_t>(window.winId());
    // Qt's coordinates are scaled back to the server's: x = 100 at a ratio of 1.5 is sent as 150.
    event.x = static_cast<int16_t>(std::lround(window.x() * ratio));
    event.y = static_cast<int16_t>(std::lround(window.y() * ratio));
    event.width = static_cast<uint16_t>(std::lround(window.width() * ratio));
    event.height = static_cast<uint16_t>(std::lround(window.height() * ratio));
    // The mask picks the clients that listen for changes to the root's children, as a window
    // manager does.
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // Requests wait in xcb's buffer; the event has to leave ahead of the map request to be of use.
    xcb_flush(c);
}

} // namespace zelk::qt
