/*
 * Tests the global hot keys that go through the desktop portal, with a fake portal on a private
 * session bus. The player's connection creates a session and binds shortcuts; the fake records
 * both, answers them and can send activations back. The fake works on its own thread and shares
 * its record with the test under a mutex, while the player's side needs the test's event loop to
 * turn. Tests therefore register keys first, wait until the record shows the binding, and then
 * look at it.
 */
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <QThread>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "backends/linux/PortalGlobalHotKeys.h"
#include "private_bus.h"

namespace zelk::linux_backend {
namespace {

using test::processEventsUntil;

const QString kService = "org.freedesktop.portal.Desktop";
const QString kPath = "/org/freedesktop/portal/desktop";
const QString kShortcuts = "org.freedesktop.portal.GlobalShortcuts";

// The portal's side of GlobalShortcuts, as xdg-desktop-portal answers: each
// call returns a request whose Response follows as a signal. It answers on a
// thread of its own, since the player's probe blocks.
class FakePortal : public QDBusVirtualObject {
public:
    FakePortal(QDBusConnection bus, bool offersShortcuts)
        : bus_(std::move(bus)), offers_(offersShortcuts) {}

    // What one BindShortcuts call carried, with both maps keyed by the shortcut id as sent.
    struct Bind {
        QString session;
        std::map<QString, QString> triggers; // id -> preferred trigger
        std::map<QString, QString> descriptions;
    };
    struct Record {
        std::vector<QString> sessions, closed;
        std::vector<Bind> binds;
    };
    // Returns a copy made under the lock, so the test can inspect it while the portal thread goes
    // on writing.
    Record record() const {
        std::lock_guard lock(mutex_);
        return record_;
    }

    // Sends the signal without checking session or id against the record, which lets a test send
    // activations that the player has to ignore.
    void activate(const QString& session, const QString& id) {
        QDBusMessage s = QDBusMessage::createSignal(kPath, kShortcuts, "Activated");
        s << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong{1} << QVariantMap();
        bus_.send(s);
    }

    QString introspect(const QString&) const override { return {}; }
    // Returning false tells QtDBus that the message was not handled.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection&) override {
        // Answered before the lock is taken, as it doesn't touch the record. Without the shortcuts
        // the property read fails, though the portal itself is on the bus.
        if (m.member() == "Get") {
            if (!offers_ || m.arguments().value(0).toString() != kShortcuts)
                return bus_.send(m.createErrorReply(QDBusError::UnknownInterface, "none"));
            return bus_.send(m.createReply(QVariant::fromValue(QDBusVariant(2u))));
        }
        std::lock_guard lock(mutex_);
        if (m.member() == "Close") {
            // Close is called on the session object itself, so the path of the message is the
            // session's handle.
            record_.closed.push_back(m.path());
            return bus_.send(m.createReply());
        }
        // CreateSession and BindShortcuts both carry their options as the last argument.
        const QVariantMap options = qdbus_cast<QVariantMap>(m.arguments().constLast());
        const QString token = options.value("handle_token").toString();
        // Makes the path part from the caller's unique name: ":1.42" loses its colon and becomes
        // "1_42". With its own token the caller can work out the request path before the reply
        // comes and listen there in time.
        QString sender = m.service().mid(1);
        sender.replace('.', '_');
        const QString request = kPath + "/request/" + sender + "/" + token;
        QVariantMap results;
        if (m.member() == "CreateSession") {
            const QString session = kPath + "/session/" + sender + "/" +
                                    options.value("session_handle_token").toString();
            record_.sessions.push_back(session);
            results["session_handle"] = session;
        } else if (m.member() == "BindShortcuts") {
            Bind b;
            b.session = qdbus_cast<QDBusObjectPath>(m.arguments().value(0)).path();
            // The list holds structures of an id and a map, which are unpacked by hand. Each begin
            // needs its matching end, or the reading position is off for the next entry.
            const QDBusArgument list = m.arguments().value(1).value<QDBusArgument>();
            list.beginArray();
            while (!list.atEnd()) {
                QString id;
                QVariantMap info;
                list.beginStructure();
                list >> id >> info;
                list.endStructure();
                b.triggers[id] = info.value("preferred_trigger").toString();
                b.descriptions[id] = info.value("description").toString();
            }
            list.endArray();
            record_.binds.push_back(b);
        } else {
            return false;
        }
        // The reply with the request path goes out before the Response signal on that path. Code 0
        // in the signal means success.
        bus_.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response =
            QDBusMessage::createSignal(request, "org.freedesktop.portal.Request", "Response");
        response << 0u << results;
        return bus_.send(response);
    }

private:
    QDBusConnection bus_;
    bool offers_;
    mutable std::mutex mutex_;
    Record record_;
};

class PortalHotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.installed()) GTEST_SKIP() << "no dbus-daemon";
        ASSERT_FALSE(bus.address().isEmpty());
        playerBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), "zelk-portal-player"));
        portalBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), "zelk-portal-desktop"));
        ASSERT_TRUE(playerBus->isConnected() && portalBus->isConnected());
    }
    // Registered as SubPath so that calls to session paths below kPath reach the fake too. The
    // name is claimed after the object is in place, so whoever finds the service also finds
    // something to answer. The move comes last and from this thread, because a QObject can only be
    // pushed away by the thread it lives in.
    void offerPortal(bool offersShortcuts) {
        portal = std::make_unique<FakePortal>(*portalBus, offersShortcuts);
        ASSERT_TRUE(
            portalBus->registerVirtualObject(kPath, portal.get(), QDBusConnection::SubPath));
        ASSERT_TRUE(portalBus->registerService(kService));
        portalThread.start();
        portal->moveToThread(&portalThread);
    }
    // portalBus is null when SetUp was skipped. The fake is taken off the bus and its thread has
    // ended before it is deleted, so no message can be in its hands by then.
    void TearDown() override {
        if (portalBus) {
            portalBus->unregisterService(kService);
            portalBus->unregisterObject(kPath, QDBusConnection::UnregisterTree);
        }
        portalThread.quit();
        portalThread.wait();
        portal.reset();
        playerBus.reset();
        portalBus.reset();
        QDBusConnection::disconnectFromBus("zelk-portal-player");
        QDBusConnection::disconnectFromBus("zelk-portal-desktop");
    }

    test::PrivateSessionBus bus;
    std::unique_ptr<QDBusConnection> playerBus, portalBus;
    std::unique_ptr<FakePortal> portal;
    QThread portalThread;
};

TEST_F(PortalHotKeysTest, NoneWithoutAPortalThatOffersGlobalShortcuts) {
    EXPECT_EQ(PortalGlobalHotKeys::create(*playerBus), nullptr) << "no portal at all";
    // Now the name is on the bus, but reading the property gives an error, so create must still
    // return null.
    offerPortal(false);
    EXPECT_EQ(PortalGlobalHotKeys::create(*playerBus), nullptr) << "a portal without them";
}

TEST_F(PortalHotKeysTest, KeysOfOneTurnAreBoundTogetherAndTheirActivationsArrive) {
    offerPortal(true);
    auto keys = PortalGlobalHotKeys::create(*playerBus);
    ASSERT_NE(keys, nullptr);
    std::vector<int> pressed;
    keys->onHotKey([&](int id) { pressed.push_back(id); });
    keys->describeHotKey(0xF, "Воспроизведение/Пауза");
    // These calls run without the loop turning in between, which is what puts the three keys into
    // one binding. The ids travel as decimal text: 0xF is "15", 0xF0001 is "983041" and 0xF0009 is
    // "983049".
    EXPECT_TRUE(keys->registerHotKey(0xF, 179));
    EXPECT_TRUE(keys->registerHotKey(0xF0001, 101));
    EXPECT_TRUE(keys->registerHotKey(0xF0009, 'K'));
    EXPECT_FALSE(keys->registerHotKey(0xF0001, 102)) << "an id held already";
    EXPECT_FALSE(keys->registerHotKey(0xF0002, 101)) << "a key held already";
    ASSERT_TRUE(processEventsUntil([&] { return !portal->record().binds.empty(); }));
    const FakePortal::Record r = portal->record();
    ASSERT_EQ(r.sessions.size(), 1u);
    ASSERT_EQ(r.binds.size(), 1u);
    const FakePortal::Bind& b = r.binds.front();
    EXPECT_EQ(b.session, r.sessions.front());
    // An exact match, so the refused id 0xF0002, "983042", must not have been sent either.
    EXPECT_EQ(b.triggers, (std::map<QString, QString>{
                              {"15", "XF86AudioPlay"}, {"983041", "KP_5"}, {"983049", "k"}}));
    // Told what it does, or else named by its key.
    EXPECT_EQ(b.descriptions.at("15"), QString("Воспроизведение/Пауза"));
    EXPECT_EQ(b.descriptions.at("983041"), QString("KP_5"));

    portal->activate(b.session, "983041");
    portal->activate(b.session, "15");
    ASSERT_TRUE(processEventsUntil([&] { return pressed.size() == 2; }));
    // Another session's, or an id never asked for: nothing.
    portal->activate(kPath + "/session/other/x", "983049");
    portal->activate(b.session, "983042");
    // A valid press sent last as a marker. Signals from one sender arrive in order, so once it is
    // there the two before it have been delivered, and a size of 3 shows they were ignored.
    portal->activate(b.session, "983049");
    ASSERT_TRUE(processEventsUntil([&] { return pressed.size() == 3; }));
    EXPECT_EQ(pressed, (std::vector<int>{0xF0001, 0xF, 0xF0009}));
}

TEST_F(PortalHotKeysTest, ReleasingEveryKeyClosesTheSession) {
    offerPortal(true);
    auto keys = PortalGlobalHotKeys::create(*playerBus);
    ASSERT_NE(keys, nullptr);
    int pressed = 0;
    keys->onHotKey([&](int) { ++pressed; });
    keys->registerHotKey(0xF, 179);
    keys->registerHotKey(0xF0, 176);
    // The session has to exist and be bound before the keys are released, or there would be
    // nothing to close.
    ASSERT_TRUE(processEventsUntil([&] { return !portal->record().binds.empty(); }));
    keys->unregisterHotKey(0xF);
    keys->unregisterHotKey(0x1234); // holds nothing
    keys->unregisterHotKey(0xF0);
    ASSERT_TRUE(processEventsUntil([&] { return !portal->record().closed.empty(); }));
    const FakePortal::Record r = portal->record();
    // Equal lists mean that each session created was closed, once and in the same order.
    EXPECT_EQ(r.closed, r.sessions);
    portal->activate(r.sessions.front(), "15");
    // The condition never holds, so this just turns the loop for 200 ms and gives the late
    // activation time to arrive.
    processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(pressed, 0);
    // After the first release 0xF0 is still held, but it goes in the same turn, so the smaller set
    // is not bound again.
    EXPECT_EQ(r.binds.size(), 1u) << "no new binding for a shrinking set on its way out";
}

} // namespace
} // namespace zelk::linux_backend
