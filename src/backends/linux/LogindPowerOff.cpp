#include "backends/linux/LogindPowerOff.h"

#include <QDBusMessage>

namespace zelk::linux_backend {

LogindPowerOff::LogindPowerOff(QDBusConnection bus) : bus_(std::move(bus)) {}

void LogindPowerOff::powerOff() {
    // Not at start: connecting to the system bus would only slow the start down.
    if (!bus_) bus_ = QDBusConnection::systemBus();
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.login1.Manager", "PowerOff");
    call << false; // not interactive
    // send() queues the call and drops the answer.
    bus_->send(call);
}

} // namespace zelk::linux_backend
