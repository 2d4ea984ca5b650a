/*
 * Checks that the power-off request reaches logind over D-Bus and that sending it does not block.
 * A private dbus-daemon carries two connections: one owns logind's name and records calls, the
 * other is handed to the class under test. Both live in the test's thread, so a call is recorded
 * only once that thread runs its event loop. The private bus also keeps the request away from the
 * machine's real logind.
 */
#include "backends/linux/LogindPowerOff.h"
#include "qt_app_fixture.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

using zelk::linux_backend::LogindPowerOff;
using zelk::test::processEventsUntil;

// Stands in for logind on a private bus and notes the calls it gets.
class FakeLogind : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override {
        // The message is kept whole, so the test can look at its interface, path and arguments
        // after the reply has gone.
        calls.push_back(message);
        bus.send(message.createReply());
        return true;
    }
    std::vector<QDBusMessage> calls;
};

// A session bus of our own, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) return;
        // --nofork keeps the daemon a direct child, so kill() ends the bus itself.
        // --print-address=1 writes the address to standard output, where it is read below.
        process_.start(daemon, {"--session", "--nofork", "--print-address=1"});
        if (!process_.waitForStarted(5000)) return;
        // If no line arrives, readLine() gives nothing and the address stays empty, which the test
        // takes as a reason to skip.
        processEventsUntil([this] { return process_.canReadLine(); });
        address_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~PrivateBus() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    const QString& address() const { return address_; }

private:
    QProcess process_;
    QString address_;
};

TEST(PowerOff, AsksLogindWithoutWaitingForTheAnswer) {
    zelk::test::qtApp();
    const PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";

    QDBusConnection serverSide = QDBusConnection::connectToBus(bus.address(), "zelk-fake-logind");
    ASSERT_TRUE(serverSide.isConnected());
    FakeLogind logind;
    ASSERT_TRUE(serverSide.registerService("org.freedesktop.login1"));
    ASSERT_TRUE(serverSide.registerVirtualObject("/org/freedesktop/login1", &logind));

    // The second name matters: connectToBus() with a name already in use returns the existing
    // connection, and the two sides would be one.
    QDBusConnection clientSide = QDBusConnection::connectToBus(bus.address(), "zelk-player");
    ASSERT_TRUE(clientSide.isConnected());
    LogindPowerOff power(clientSide);
    // The fake answers only from this thread's loop, which is not running
    // yet: a call that waited would hang here.
    power.powerOff();
    // Nothing has been delivered yet, so powerOff() returned before the fake saw the call.
    EXPECT_TRUE(logind.calls.empty());

    ASSERT_TRUE(processEventsUntil([&] { return !logind.calls.empty(); }));
    const QDBusMessage& call = logind.calls.front();
    EXPECT_EQ(call.interface(), "org.freedesktop.login1.Manager");
    EXPECT_EQ(call.member(), "PowerOff");
    EXPECT_EQ(call.path(), "/org/freedesktop/login1");
    ASSERT_EQ(call.arguments().size(), 1);
    // The one argument is logind's interactive flag; false asks for no authentication dialog.
    EXPECT_EQ(call.arguments().front(), QVariant(false));

    // The fake is a local declared after serverSide and dies before it, so it is taken off the bus
    // first.
    serverSide.unregisterObject("/org/freedesktop/login1");
    // Qt keeps connections by name for the whole process, so they are closed by name.
    QDBusConnection::disconnectFromBus("zelk-fake-logind");
    QDBusConnection::disconnectFromBus("zelk-player");
}

TEST(PowerOff, WithoutABusNothingHappens) {
    zelk::test::qtApp();
    // No socket exists at this address, so the class gets a connection that never opened.
    LogindPowerOff power(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "zelk-none"));
    EXPECT_NO_THROW(power.powerOff());
    QDBusConnection::disconnectFromBus("zelk-none");
}

} // namespace
