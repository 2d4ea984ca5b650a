#include "backends/linux/LogindPowerOff.h"

#include <QDBusMessage>

namespace zelk::linux_backend {

LogindPowerOff::LogindPowerOff() : LogindPowerOff(QDBusConnection::systemBus()) {}

LogindPowerOff::LogindPowerOff(QDBusConnection bus) : bus_(std::move(bus)) {}

void LogindPowerOff::powerOff() {
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.login1.Manager", "PowerOff");
    call << false;
    // send() queues the call and drops the answer.
    bus_.send(call);
}

} // namespace zelk::linux_backend
