/*
 * Runs a dbus-daemon as a child process for the lifetime of one object: the constructor starts it
 * and reads the address it prints, the destructor kills it.
 */
#pragma once
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "qt_app_fixture.h"

namespace zelk::test {

// A session bus of our own, ended with the test.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        qtApp();
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) return;
        installed_ = true;
        process_.start(daemon, {"--session", "--nofork", "--print-address=1"});
        if (!process_.waitForStarted(5000)) return;
        // If the daemon prints nothing in time, address() stays empty although installed() is
        // true.
        processEventsUntil([this] { return process_.canReadLine(); });
        address_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~PrivateSessionBus() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool installed() const { return installed_; }
    const QString& address() const { return address_; }

private:
    QProcess process_;
    QString address_;
    bool installed_ = false;
};

} // namespace zelk::test
