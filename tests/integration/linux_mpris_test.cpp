/*
 * Tests MprisService over a private D-Bus daemon, with one connection carrying the service and
 * another playing the desktop client. A client call crosses the bus to the service, which drives a
 * FakePlayer that notes what reached it. In the other direction a change in the fake's state is
 * told to the service through its handler, goes out as a D-Bus signal and lands in a SignalSpy.
 * Service and client share the test's event loop, so nothing is answered or signalled unless the
 * test turns that loop.
 */
#include "backends/linux/MprisService.h"
#include "private_bus.h"
#include "qt_app_fixture.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using zelk::linux_backend::MprisService;
using zelk::platform::MprisPlayer;
using zelk::platform::MprisState;
using zelk::platform::MprisStatus;
using zelk::test::processEventsUntil;

const QString kService = "org.mpris.MediaPlayer2.zelkmusic";
const QString kPath = "/org/mpris/MediaPlayer2";
const QString kPlayer = "org.mpris.MediaPlayer2.Player";
const QString kProps = "org.freedesktop.DBus.Properties";
// The track the fake player reports after SetUp. SetPosition must name this very path to have an
// effect.
const std::string kTrack = "/org/mpris/MediaPlayer2/zelkmusic/track/0";

// The player side: notes every call and tells of a change as the loop does.
class FakePlayer : public MprisPlayer {
public:
    MprisState state() const override { return s; }
    // Kept apart from MprisState, so a test can move the position while the state stays equal.
    std::int64_t positionUs() const override { return position; }
    void playPause() override { call("PlayPause"); }
    // The call is noted before the hook runs, so the list already holds "Play" while onPlay is
    // still busy.
    void play() override {
        call("Play");
        // Once: a call that comes while it runs finds none.
        if (auto once = std::exchange(onPlay, nullptr)) once();
    }
    void pause() override { call("Pause"); }
    void stop() override { call("Stop"); }
    void next() override { call("Next"); }
    void previous() override { call("Previous"); }
    // An offset, not a target: from 10'000'000 a seek of 5'000'000 leaves 15'000'000. Nothing is
    // clamped here, so whatever the service passes on shows up unchanged in the notes.
    void seek(std::int64_t us) override {
        position += us;
        call("Seek " + std::to_string(us));
    }
    void setPosition(std::int64_t us) override {
        position = us;
        call("SetPosition " + std::to_string(us));
    }
    // std::to_string prints six decimals, so 0.25 is noted as "Volume 0.250000".
    void setVolume(double v) override {
        s.volume = v;
        call("Volume " + std::to_string(v));
    }
    void setLoopPlaylist(bool on) override {
        s.loopPlaylist = on;
        call(on ? "Loop on" : "Loop off");
    }
    void raise() override { call("Raise"); }
    void quit() override { call("Quit"); }
    // Holds one handler; a later registration replaces the earlier one.
    void onChanged(std::function<void()> h) override { changed = std::move(h); }

    // The setters above change their value before they come here, so a handler that reads state()
    // back already sees the new one.
    void call(const std::string& what) {
        calls.push_back(what);
        if (changed) changed();
    }
    // Tests also write to this directly. Such a write tells nobody, so they must call changed()
    // themselves afterwards.
    MprisState s;
    std::int64_t position = 0;
    std::vector<std::string> calls;
    std::function<void()> changed;
    // Runs inside Play, as a box would.
    std::function<void()> onPlay;
};

// Signals of the player's object, as a client sees them.
class SignalSpy : public QObject {
    Q_OBJECT
public:
    // One map for each signal received, so the size counts signals and the keys tell which
    // properties they carried.
    std::vector<QVariantMap> changes;
    std::vector<qlonglong> seeked;
public slots:
    // PropertiesChanged is one signal for all interfaces of an object and names the interface in
    // its first argument, hence the filter. The third argument, names sent without a value, is not
    // recorded. The slot is connected by its text signature, so the parameter types here and in
    // SLOT must change together.
    void onProperties(const QString& iface, const QVariantMap& changed, const QStringList&) {
        if (iface == kPlayer) changes.push_back(changed);
    }
    void onSeeked(qlonglong position) { seeked.push_back(position); }
};

// The bus is declared first and so outlives everything that talks to it; the player is declared
// before the service, which is built on a reference to it.
class MprisTest : public ::testing::Test {
protected:
    // GoogleTest runs TearDown even when this skips or fails half way, so the pointers may still
    // be null there.
    void SetUp() override {
        if (!bus.installed()) GTEST_SKIP() << "no dbus-daemon";
        ASSERT_FALSE(bus.address().isEmpty());
        playerBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), "zelk-mpris-player"));
        // The two connections need different names: connectToBus hands back the existing
        // connection when a name is already taken, and then calls would not pass between two
        // peers.
        clientBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), "zelk-mpris-client"));
        ASSERT_TRUE(playerBus->isConnected() && clientBus->isConnected());
        // The state is filled in before the service exists, so these values are its starting point
        // and a later test sees only its own changes signalled.
        player.s.status = MprisStatus::Playing;
        player.s.trackId = kTrack;
        player.s.title = "01. Песня.mp3";
        player.s.url = "file:///music/01.%20%D0%9F.mp3";
        // Times are in microseconds: a track of 200 seconds, with the position below at 10
        // seconds.
        player.s.lengthUs = 200'000'000;
        player.s.volume = 0.5;
        player.s.canGoNext = player.s.canGoPrevious = player.s.canPlay = player.s.canPause =
            player.s.canSeek = true;
        player.position = 10'000'000;
        service = std::make_unique<MprisService>(player, *playerBus);
        ASSERT_TRUE(service->registered());
        // Signals of a remote object can be connected only by name and SLOT text, since there is
        // no local class to point at.
        clientBus->connect(kService, kPath, kProps, "PropertiesChanged", &spy,
                           SLOT(onProperties(QString, QVariantMap, QStringList)));
    }
    void TearDown() override {
        // The service goes first, while the connection it is registered on is still there. A
        // QDBusConnection is only a handle: the connection itself stays open under its name until
        // disconnectFromBus. Without that the next test would be given the old connection, tied to
        // a daemon of a test already over.
        service.reset();
        playerBus.reset();
        clientBus.reset();
        QDBusConnection::disconnectFromBus("zelk-mpris-player");
        QDBusConnection::disconnectFromBus("zelk-mpris-client");
    }
    // A call answered by the service, run while the loop turns.
    QDBusMessage callService(const QString& iface, const QString& member,
                             const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, iface, member);
        m.setArguments(args);
        // Asynchronous on purpose. The service answers from this same thread, so a blocking call
        // would wait for a reply that cannot be made until the wait ends. After 5000 ms the call
        // finishes with an error reply instead.
        QDBusPendingCall pending = clientBus->asyncCall(m, 5000);
        processEventsUntil([&] { return pending.isFinished(); });
        return pending.reply();
    }
    // Gives an invalid QVariant when the read fails; its conversions yield an empty string, 0 or
    // false.
    QVariant property(const QString& iface, const QString& name) {
        QDBusMessage r = callService(kProps, "Get", {iface, name});
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
        // Get returns its value wrapped in a D-Bus variant, which is taken off here.
        return r.arguments()[0].value<QDBusVariant>().variant();
    }

    zelk::test::PrivateSessionBus bus;
    std::unique_ptr<QDBusConnection> playerBus, clientBus;
    FakePlayer player;
    std::unique_ptr<MprisService> service;
    SignalSpy spy;
};

TEST_F(MprisTest, EveryPropertyReads) {
    const QString root = "org.mpris.MediaPlayer2";
    EXPECT_EQ(property(root, "Identity").toString(), "Zelk music");
    EXPECT_EQ(property(root, "DesktopEntry").toString(), "ZelkMusic");
    for (const char* flag : {"CanQuit", "CanRaise"})
        EXPECT_TRUE(property(root, flag).toBool()) << flag;
    EXPECT_FALSE(property(root, "HasTrackList").toBool());

    EXPECT_EQ(property(kPlayer, "PlaybackStatus").toString(), "Playing");
    EXPECT_EQ(property(kPlayer, "LoopStatus").toString(), "None");
    // An exact comparison is fine, because 0.5 has an exact binary form.
    EXPECT_EQ(property(kPlayer, "Volume").toDouble(), 0.5);
    EXPECT_EQ(property(kPlayer, "Position").toLongLong(), 10'000'000);
    EXPECT_EQ(property(kPlayer, "Rate").toDouble(), 1.0);
    for (const char* flag :
         {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek", "CanControl"})
        EXPECT_TRUE(property(kPlayer, flag).toBool()) << flag;

    // A map inside a variant reaches Qt still packed as a QDBusArgument and has to be streamed out
    // into a QVariantMap.
    const QDBusArgument arg = property(kPlayer, "Metadata").value<QDBusArgument>();
    QVariantMap meta;
    arg >> meta;
    // The id must travel as an object path. Sent as a plain string it would convert to an empty
    // path here and fail.
    EXPECT_EQ(meta.value("mpris:trackid").value<QDBusObjectPath>().path().toStdString(), kTrack);
    EXPECT_EQ(meta.value("mpris:length").toLongLong(), 200'000'000);
    EXPECT_EQ(meta.value("xesam:title").toString(), QString::fromUtf8("01. Песня.mp3"));
    EXPECT_EQ(meta.value("xesam:url").toString(), "file:///music/01.%20%D0%9F.mp3");
    // Untagged: no artist, album or number at all, rather than empty ones.
    EXPECT_FALSE(meta.contains("xesam:artist") || meta.contains("xesam:album") ||
                 meta.contains("xesam:trackNumber"));

    QDBusMessage all = callService(kProps, "GetAll", {kPlayer});
    ASSERT_EQ(all.type(), QDBusMessage::ReplyMessage);
    QVariantMap props;
    all.arguments()[0].value<QDBusArgument>() >> props;
    // Twelve of these are read one by one above, so a property added to or dropped from the
    // interface shows up here even if no line above reads it.
    EXPECT_EQ(props.size(), 14);
    EXPECT_EQ(callService(kProps, "Get", {kPlayer, "Nothing"}).type(), QDBusMessage::ErrorMessage);
}

TEST_F(MprisTest, EveryMethodReachesThePlayer) {
    for (const char* m : {"PlayPause", "Play", "Pause", "Stop", "Next", "Previous"})
        EXPECT_EQ(callService(kPlayer, m).type(), QDBusMessage::ReplyMessage) << m;
    callService(kPlayer, "Seek", {QVariant::fromValue(qlonglong(5'000'000))});
    const auto track = QVariant::fromValue(QDBusObjectPath(QString::fromStdString(kTrack)));
    // A well-formed path that is not the current track, as from a client that has not yet seen the
    // track change.
    const auto stale = QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/old"));
    callService(kPlayer, "SetPosition", {track, QVariant::fromValue(qlonglong(60'000'000))});
    // The position is valid and only the track is wrong; in the next call the track is right and
    // only the position is wrong. Each must be ignored for its own reason.
    callService(kPlayer, "SetPosition", {stale, QVariant::fromValue(qlonglong(1))});
    callService(kPlayer, "SetPosition", {track, QVariant::fromValue(qlonglong(-1))});
    callService("org.mpris.MediaPlayer2", "Raise");
    // Set takes its value as a variant, so it is wrapped in QDBusVariant; a bare value is another
    // signature.
    callService(kProps, "Set", {kPlayer, "Volume", QVariant::fromValue(QDBusVariant(0.25))});
    callService(kProps, "Set",
                {kPlayer, "LoopStatus", QVariant::fromValue(QDBusVariant(QString("Playlist")))});
    // PlaybackStatus can be read but not set, even to a value it may itself have.
    EXPECT_EQ(callService(kProps, "Set",
                          {kPlayer, "PlaybackStatus",
                           QVariant::fromValue(QDBusVariant(QString("Stopped")))})
                  .type(),
              QDBusMessage::ErrorMessage);
    callService("org.mpris.MediaPlayer2", "Quit");
    // Answered first, run from the loop.
    processEventsUntil([&] { return player.calls.size() >= 12; });
    // Twelve entries: the six plain calls, then Seek, one SetPosition, Raise, Volume, LoopStatus
    // and Quit. The stale track, the negative position and the refused Set leave no entry, and the
    // order is that of the calls.
    EXPECT_EQ(player.calls,
              (std::vector<std::string>{"PlayPause", "Play", "Pause", "Stop", "Next", "Previous",
                                        "Seek 5000000", "SetPosition 60000000", "Raise",
                                        "Volume 0.250000", "Loop on", "Quit"}));
}

// A client that sends the wrong type gets InvalidArgs and the player is left
// as it was: a bare double once muted it.
TEST_F(MprisTest, ASetOrSeekOfTheWrongTypeIsRefusedAndChangesNothing) {
    // Wraps a value as Set expects it. The cases marked "bare" leave this out, so the value
    // arrives without its variant.
    const auto v = [](const QVariant& inner) { return QVariant::fromValue(QDBusVariant(inner)); };
    struct Case {
        const char* what;
        QString iface, member;
        QVariantList args;
    };
    // Three kinds of refusal are mixed here: a wrong signature (bare value, missing argument), a
    // wrong type inside a correct variant, and a correct type whose value is unusable, such as
    // NaN, a rate of 0 or a loop mode nobody knows.
    const std::vector<Case> cases = {
        {"bare double for Volume", kProps, "Set", {kPlayer, "Volume", 0.0}},
        {"string in Volume", kProps, "Set", {kPlayer, "Volume", v(QString("0"))}},
        {"int in Volume", kProps, "Set", {kPlayer, "Volume", v(0)}},
        {"NaN in Volume", kProps, "Set", {kPlayer, "Volume", v(std::nan(""))}},
        {"string in Rate", kProps, "Set", {kPlayer, "Rate", v(QString("fast"))}},
        {"NaN in Rate", kProps, "Set", {kPlayer, "Rate", v(std::nan(""))}},
        {"0 in Rate", kProps, "Set", {kPlayer, "Rate", v(0.0)}},
        {"-1 in Rate", kProps, "Set", {kPlayer, "Rate", v(-1.0)}},
        {"1e308 in Rate", kProps, "Set", {kPlayer, "Rate", v(1e308)}},
        {"bare string for LoopStatus", kProps, "Set", {kPlayer, "LoopStatus", QString("Playlist")}},
        {"bool in LoopStatus", kProps, "Set", {kPlayer, "LoopStatus", v(true)}},
        {"unknown LoopStatus", kProps, "Set", {kPlayer, "LoopStatus", v(QString("Forever"))}},
        {"two arguments", kProps, "Set", {kPlayer, "Volume"}},
        {"string for Seek", kPlayer, "Seek", {QString("5000000")}},
        {"string track for SetPosition",
         kPlayer,
         "SetPosition",
         {QString::fromStdString(kTrack), QVariant::fromValue(qlonglong(1))}},
    };
    for (const Case& c : cases) {
        const QDBusMessage r = callService(c.iface, c.member, c.args);
        EXPECT_EQ(r.type(), QDBusMessage::ErrorMessage) << c.what;
        // The error name is checked for property writes alone; for Seek and SetPosition any error
        // reply will do.
        if (c.iface == kProps) {
            EXPECT_EQ(r.errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << c.what;
        }
    }
    EXPECT_TRUE(player.calls.empty());
    // Still the value from SetUp, though the first case asked for 0.0.
    EXPECT_EQ(player.s.volume, 0.5);
    // Read through the service as well, so that a value held on its side would be noticed too.
    EXPECT_EQ(property(kPlayer, "Volume").toDouble(), 0.5);
    // The right types still work.
    EXPECT_EQ(callService(kProps, "Set", {kPlayer, "Rate", v(1.0)}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(callService(kProps, "Set", {kPlayer, "Volume", v(0.75)}).type(),
              QDBusMessage::ReplyMessage);
    // Rate 1.0 was accepted but has no counterpart in the player, so Volume is the one entry.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Volume 0.750000"}));
}

// A call whose work raises a box is answered all the same, and calls that
// come while the box is open run after it, not in boxes nested inside it.
TEST_F(MprisTest, ACallIsAnsweredWhileItsBoxIsOpenAndLaterCallsWaitForIt) {
    player.calls.clear();
    // Only sent here. The work starts when this thread's loop turns, so there is still time to set
    // the hook below.
    QDBusPendingCall first = clientBus->asyncCall(
        QDBusMessage::createMethodCall(kService, kPath, kPlayer, "Play"), 5000);
    bool boxSeen = false;
    std::vector<std::string> callsWhileOpen;
    // Stands in for a modal box: it runs inside play() and turns the loop again. It captures
    // locals by reference, which holds because the wait below ends only after the hook has
    // returned.
    player.onPlay = [&] {
        boxSeen = true;
        // The box's own loop.
        EXPECT_TRUE(processEventsUntil([&] { return first.isFinished(); }));
        // The reply has arrived although play() has not returned yet.
        EXPECT_EQ(first.reply().type(), QDBusMessage::ReplyMessage);
        std::vector<QDBusPendingCall> later;
        for (const char* m : {"Next", "Next", "Stop"})
            later.push_back(clientBus->asyncCall(
                QDBusMessage::createMethodCall(kService, kPath, kPlayer, m), 5000));
        // All three must be answered while the box is open, so their clients do not wait for the
        // user either.
        EXPECT_TRUE(processEventsUntil([&] {
            return std::all_of(later.begin(), later.end(),
                               [](const QDBusPendingCall& c) { return c.isFinished(); });
        }));
        // Copied at the last moment of the box. Had a later call run nested, "Next" would already
        // be in the list.
        callsWhileOpen = player.calls;
    };
    // Four entries are reached only once the box has closed and the three waiting calls have run
    // in the order they came.
    processEventsUntil([&] { return player.calls.size() >= 4; });
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(callsWhileOpen, std::vector<std::string>{"Play"});
    EXPECT_EQ(player.calls, (std::vector<std::string>{"Play", "Next", "Next", "Stop"}));
}

TEST_F(MprisTest, ChangesAreSignalledOnceWithOnlyWhatChangedAndJumpsAsSeeked) {
    clientBus->connect(kService, kPath, kPlayer, "Seeked", &spy, SLOT(onSeeked(qlonglong)));
    struct Step {
        const char* what;
        std::function<void()> change;
        // The expected keys in alphabetical order, because a QVariantMap is walked in key order.
        std::vector<QString> keys;
    } steps[] = {
        {"pause", [&] { player.s.status = MprisStatus::Paused; }, {"PlaybackStatus"}},
        {"play", [&] { player.s.status = MprisStatus::Playing; }, {"PlaybackStatus"}},
        {"next track",
         [&] {
             player.s.trackId = "/org/mpris/MediaPlayer2/zelkmusic/track/1";
             player.s.title = "02.mp3";
         },
         {"Metadata"}},
        {"its tags, read",
         [&] {
             // The track id stays the same here, so the service has to compare the tags too and
             // not the id alone.
             player.s.artist = "Артист";
             player.s.album = "Альбом";
             player.s.trackNumber = 2;
         },
         {"Metadata"}},
        {"stop",
         [&] {
             // Several properties change at once; each must be named once and the untouched ones
             // not at all.
             player.s.status = MprisStatus::Stopped;
             player.s.trackId.clear();
             player.s.canSeek = player.s.canPause = false;
         },
         {"CanPause", "CanSeek", "Metadata", "PlaybackStatus"}},
        {"nothing", [] {}, {}},
    };
    // The steps build on each other: each starts from the state the one before left behind.
    for (auto& step : steps) {
        spy.changes.clear();
        step.change();
        // The step wrote to the state directly, so the service is told by hand.
        player.changed();
        // With keys expected this returns at the first signal. With none it waits the full 200 ms,
        // the time in which an unwanted signal would show up.
        processEventsUntil([&] { return !spy.changes.empty(); }, step.keys.empty() ? 200 : 5000);
        std::vector<QString> keys;
        for (auto& c : spy.changes)
            for (auto it = c.cbegin(); it != c.cend(); ++it)
                keys.push_back(it.key());
        EXPECT_EQ(keys, step.keys) << step.what;
    }
    // A jump while playing is told as Seeked; the position alone never as a change.
    player.s.status = MprisStatus::Playing;
    player.s.trackId = kTrack;
    // The return to playing is itself a change. It is signalled and cleared first, so that
    // whatever arrives later belongs to the jump.
    spy.changes.clear();
    player.changed();
    ASSERT_TRUE(processEventsUntil([&] { return !spy.changes.empty(); }));
    spy.changes.clear();
    // From 10'000'000 to 40'000'000 at once, with hardly any real time gone by, so it cannot pass
    // for normal playing.
    player.position += 30'000'000;
    player.changed();
    ASSERT_TRUE(processEventsUntil([&] { return !spy.seeked.empty(); }));
    EXPECT_EQ(spy.seeked.back(), player.position);
    EXPECT_TRUE(spy.changes.empty());
}

// Uses no fixture, as it needs no daemon and must run where none is installed.
TEST(Mpris, WithoutABusNothingIsThereAndNothingFails) {
    zelk::test::qtApp();
    FakePlayer player;
    // The address leads nowhere, so Qt returns a connection object that is not connected, and the
    // service has to live with it.
    MprisService service(player, QDBusConnection::connectToBus("unix:path=/nonexistent", "none"));
    EXPECT_FALSE(service.registered());
    QDBusConnection::disconnectFromBus("none");
}

} // namespace

#include "linux_mpris_test.moc"
