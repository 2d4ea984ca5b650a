#pragma once

namespace zelk::qt {

// A StatusNotifierItem host registered with the session bus's watcher.
bool notifierHostRegistered();
// An XEmbed tray: the owner of the X screen's system tray selection.
bool x11TrayManager();

} // namespace zelk::qt
