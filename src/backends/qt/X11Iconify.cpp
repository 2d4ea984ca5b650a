/*
 * Reads from the X root window's list of supported hints whether minimized windows get hidden.
 * Without an X11 connection the answer is yes; on X11 a missing atom, property or reply means no.
 */
#include "backends/qt/X11Iconify.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "backends/qt/XcbAtom.h"

namespace zelk::qt {

bool windowsCanBeMinimized() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return true;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t supported = XcbAtom(c, "_NET_SUPPORTED", AtomLookup::OnlyExisting);
    const xcb_atom_t hidden = XcbAtom(c, "_NET_WM_STATE_HIDDEN", AtomLookup::OnlyExisting);
    if (!screen || supported == XCB_ATOM_NONE || hidden == XCB_ATOM_NONE) return false;
    // The length is counted in 32-bit units, so up to 4096 atoms come back.
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr),
        &std::free);
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value's length is in bytes and an atom takes four: 240 bytes are 60 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == hidden) return true;
    return false;
}

} // namespace zelk::qt
