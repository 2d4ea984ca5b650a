#pragma once
#include "platform/PowerOff.h"

#include <QDBusConnection>

namespace zelk::linux_backend {

// logind's PowerOff, not interactive: polkit either allows it outright or
// refuses, and a refusal goes unseen.
class LogindPowerOff final : public platform::PowerOff {
public:
    // On the system bus.
    LogindPowerOff();
    explicit LogindPowerOff(QDBusConnection bus);

    void powerOff() override;

private:
    QDBusConnection bus_;
};

} // namespace zelk::linux_backend
