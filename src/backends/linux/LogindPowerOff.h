#pragma once
#include "platform/PowerOff.h"

#include <QDBusConnection>

#include <optional>

namespace zelk::linux_backend {

// logind's PowerOff, not interactive: polkit either allows it outright or
// refuses, and a refusal goes unseen.
class LogindPowerOff final : public platform::PowerOff {
public:
    // On the system bus, reached only when the computer is to be switched off.
    LogindPowerOff() = default;
    explicit LogindPowerOff(QDBusConnection bus);

    void powerOff() override;

private:
    std::optional<QDBusConnection> bus_;
};

} // namespace zelk::linux_backend
