/*
 * Asks the window manager to add or remove one state atom by a client message to the root window,
 * without writing the window's property here. Both atoms are looked up first, each by a blocking
 * round trip, and if the connection, an atom or the screen is missing, nothing is sent.
 */
#include "backends/qt/X11SkipTaskbar.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "backends/qt/XcbAtom.h"

namespace zelk::qt {

void setX11SkipTaskbar(QWindow& window, bool skip) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t state = XcbAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = XcbAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE) return;

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return;

    // EWMH: a client message to the root window, _NET_WM_STATE_ADD (1) or _REMOVE (0).
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // winId() creates the native window if there is none yet.
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = state;
    event.data.data32[0] = skip ? 1 : 0;
    event.data.data32[1] = skipTaskbar;
    event.data.data32[2] = 0;
    event.data.data32[3] = 1; // source: a normal application
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // xcb only buffers requests, so without the flush the message could wait until something else
    // writes to the connection.
    xcb_flush(c);
}

} // namespace zelk::qt
