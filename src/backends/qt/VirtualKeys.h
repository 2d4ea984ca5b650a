#pragma once
#include <Qt>

namespace zelk::qt {

// Windows virtual-key codes (as the settings file stores them) to and from Qt key codes.

// The virtual key of a Qt key event, or 0 when it has none. Digits and
// operators of the number pad (Qt::KeypadModifier) give the pad's codes;
// shifted symbols give the key they are on (US layout). With an unknown key
// (letters of another layout) the X11 key code, when given, tells the key's
// place on the keyboard.
int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     quint32 nativeScanCode = 0);

// The Qt key of a virtual key, or 0 when Qt has none. Number-pad codes give
// the plain digit or operator; the pad is a modifier in Qt.
int qtKeyFromVirtualKey(int code);

// Whether the virtual key sits on the number pad (96..111).
bool isKeypadVirtualKey(int code);

} // namespace zelk::qt
