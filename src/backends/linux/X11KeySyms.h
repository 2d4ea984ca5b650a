#pragma once
#include <cstdint>
#include <vector>

namespace zelk::linux_backend {

// Windows virtual-key codes (as the settings file stores them) to and from X11
// keysyms. Letters and digits are the Latin keysyms, so a key is found by its
// place on the keyboard whatever layout group is active.

// The keysyms that carry the key, the one it is known by first; empty when X11
// has none. The media play key also covers a separate pause key.
std::vector<std::uint32_t> keySymsOfVirtualKey(int virtualKey);

// The X key code of a letter or digit by its place on a PC keyboard (evdev
// code + 8), for a keymap without a Latin group; 0 for other keys.
std::uint8_t x11KeyCodeByPlace(int virtualKey);

// The virtual key of a keysym, or 0 when it has none.
int virtualKeyOfKeySym(std::uint32_t keysym);

} // namespace zelk::linux_backend
