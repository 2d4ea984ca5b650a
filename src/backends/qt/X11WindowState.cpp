/*
 * Writes the skip-taskbar atom into the window's state property directly, with no message to the
 * window manager, so it has to run before the window is mapped. The present list is read first,
 * and the atom is appended only when it is not found there.
 */
#include "backends/qt/X11WindowState.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "backends/qt/XcbAtom.h"

namespace zelk::qt {

void setX11InitialSkipTaskbar(QWindow& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t state = XcbAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skip = XcbAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window.winId());

    // EWMH: before the map the client writes the property itself; after the
    // map only the window manager may. Keep what is there.
    auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr),
                                             &std::free);
    // A property that was never set comes back with type None and format 0. The list then counts
    // as empty and the atom is still appended.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 8 bytes are two atoms.
        const int n = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < n; ++i)
            if (atoms[i] == skip) return;
    }
    xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(c);
}

} // namespace zelk::qt
