/*
 * Tells by a prefix of Qt's platform name, so "wayland-egl" counts as Wayland too.
 */
#include "backends/qt/WindowPlaces.h"

#include <QGuiApplication>

namespace zelk::qt {

bool windowPlacesKnown() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace zelk::qt
