/*
 * Puts the player on D-Bus as a media player that desktop controls can read and steer. Messages
 * are split by interface and member: property reads are answered from the player's present state,
 * property writes are applied at once, and transport calls are answered first and run later from a
 * queue on the event loop. In the other direction, the player's change callback, each queued call
 * and each accepted write end in the same comparison of the present state with the last one
 * published, and that comparison sends the signals. Nothing is published unless both the object
 * path and the bus name were obtained at construction.
 */
#include "backends/linux/MprisService.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace zelk::linux_backend {
namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.zelkmusic");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");

// The properties a client may set, with the one type each takes.
struct WritableProperty {
    const char* name;
    int type;
};
// This table is the gate for Set: a Player property that is not listed is refused as read-only.
// The type must match exactly, so a client that sends the integer 1 for Volume gets an error, not
// a conversion. A new entry also needs its own branch in setProperty(), or the write is accepted
// without effect.
const WritableProperty kWritable[] = {
    {"Volume", QMetaType::Double},
    {"LoopStatus", QMetaType::QString},
    {"Rate", QMetaType::Double},
};

// A jump of the position beyond what playing explains, in microseconds.
constexpr std::int64_t kJumpUs = 1'500'000;

// What introspect() hands to clients. It has to agree by hand with the property maps, with
// kWritable (the "readwrite" entries) and with the members that callPlayer() and handleMessage()
// accept.
const char kIntrospection[] = R"(
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="LoopStatus" type="s" access="readwrite"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
)";

// No default label, so a compiler can warn when a new status lacks a case. A value outside the
// enumerators falls out of the switch and reads as "Stopped".
QString statusText(MprisStatus s) {
    switch (s) {
    case MprisStatus::Playing:
        return QStringLiteral("Playing");
    case MprisStatus::Paused:
        return QStringLiteral("Paused");
    case MprisStatus::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

MprisService::MprisService(MprisPlayer& player, QDBusConnection bus)
    : player_(player), bus_(std::move(bus)) {
    // The baseline is taken before the callback is installed, so the first publishChanges()
    // announces only what has changed since construction.
    last_ = player_.state();
    lastPositionUs_ = player_.positionUs();
    sinceLast_.start();
    if (!bus_.isConnected()) return;
    // The object goes up before the name: a client that sees the name appear can call the object
    // straight away.
    if (!bus_.registerVirtualObject(kPath, this)) return;
    // The name may be held already, for example by another running instance. The object is then
    // taken down again, and registered_ stays false, which silences publishChanges() and leaves
    // the destructor nothing to undo on the bus.
    if (!bus_.registerService(kService)) {
        bus_.unregisterObject(kPath);
        return;
    }
    registered_ = true;
    player_.onChanged([this] { publishChanges(); });
}

MprisService::~MprisService() {
    // The callback captures this, so it has to go before the object does. It is cleared even when
    // registration failed and none was set.
    player_.onChanged(nullptr);
    if (!registered_) return;
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
}

QString MprisService::introspect(const QString& path) const {
    return path == kPath ? QString::fromLatin1(kIntrospection) : QString();
}

QVariantMap MprisService::rootProperties() const {
    return {
        {"CanQuit", true},
        {"CanRaise", true},
        {"HasTrackList", false},
        {"Identity", QStringLiteral("Zelk music")},
        {"DesktopEntry", QStringLiteral("ZelkMusic")},
        {"SupportedUriSchemes", QStringList{}},
        {"SupportedMimeTypes", QStringList{}},
    };
}

QVariantMap MprisService::metadata(const MprisState& s) const {
    // An empty id means there is no current track. An empty string is not a valid D-Bus object
    // path, so the NoTrack path stands in and the other keys are left out.
    if (s.trackId.empty())
        return {{"mpris:trackid", QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
    // QtDBus sends qlonglong as the D-Bus type "x". The cast fixes that type whatever the
    // platform's 64-bit integer is an alias for.
    QVariantMap meta{
        {"mpris:trackid", QVariant::fromValue(QDBusObjectPath(qs(s.trackId)))},
        {"mpris:length", QVariant::fromValue(qlonglong(s.lengthUs))},
        {"xesam:title", qs(s.title)},
        {"xesam:url", qs(s.url)},
    };
    // What the tags do not say is left out: clients take a missing key for unknown.
    if (!s.artist.empty()) meta.insert("xesam:artist", QStringList{qs(s.artist)});
    if (!s.album.empty()) meta.insert("xesam:album", qs(s.album));
    // Zero or less counts as no track number.
    if (s.trackNumber > 0) meta.insert("xesam:trackNumber", s.trackNumber);
    return meta;
}

// All but the position comes from the snapshot passed in; the position is read from the player at
// the moment of the call. The keys must match the names in the introspection text, because Get
// looks them up here.
QVariantMap MprisService::playerProperties(const MprisState& s) const {
    return {
        {"PlaybackStatus", statusText(s.status)},
        {"LoopStatus", s.loopPlaylist ? QStringLiteral("Playlist") : QStringLiteral("None")},
        {"Rate", 1.0},
        {"Metadata", metadata(s)},
        {"Volume", s.volume},
        {"Position", QVariant::fromValue(qlonglong(player_.positionUs()))},
        {"MinimumRate", 1.0},
        {"MaximumRate", 1.0},
        {"CanGoNext", s.canGoNext},
        {"CanGoPrevious", s.canGoPrevious},
        {"CanPlay", s.canPlay},
        {"CanPause", s.canPause},
        {"CanSeek", s.canSeek},
        {"CanControl", true},
    };
}

// Builds the whole map afresh for each request, even for a single Get. An empty optional means the
// interface is not one of ours, which GetAll reports as an error of its own.
std::optional<QVariantMap> MprisService::propertiesOf(const QString& interface) const {
    if (interface == kRoot) return rootProperties();
    if (interface == kPlayer) return playerProperties(player_.state());
    return std::nullopt;
}

// Returning true says the message has been dealt with, including when an error was sent back;
// returning false leaves it to QtDBus.
bool MprisService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.path() != kPath) return false;
    const QString interface = message.interface();
    const QString member = message.member();
    const QVariantList args = message.arguments();
    auto reply = [&](const QVariantList& out = {}) {
        // A caller that asked for no reply gets none, but the message still counts as handled.
        if (!message.isReplyRequired()) return true;
        connection.send(message.createReply(out));
        return true;
    };
    auto error = [&](const QString& name, const QString& text) {
        connection.send(message.createErrorReply(name, text));
        return true;
    };

    if (interface == kProperties) {
        if (member == "GetAll" && args.size() == 1) {
            auto props = propertiesOf(args[0].toString());
            if (!props)
                return error("org.freedesktop.DBus.Error.UnknownInterface", args[0].toString());
            return reply({*props});
        }
        if (member == "Get" && args.size() == 2) {
            auto props = propertiesOf(args[0].toString());
            if (!props || !props->contains(args[1].toString()))
                return error("org.freedesktop.DBus.Error.UnknownProperty", args[1].toString());
            // The value is wrapped so that the reply carries a variant, as Get promises.
            // Unwrapped, it would go out under its bare type, such as "d" for Volume.
            return reply({QVariant::fromValue(QDBusVariant(props->value(args[1].toString())))});
        }
        if (member == "Set") {
            // A bare value in place of the variant would read as 0 and mute.
            if (message.signature() != QLatin1String("ssv"))
                return error(kInvalidArgs, QStringLiteral("Set takes (ssv)"));
            // The signature check above guarantees three arguments, the last of them a variant, so
            // indexing and unwrapping need no further test.
            const QVariant value = args[2].value<QDBusVariant>().variant();
            switch (setProperty(args[0].toString(), args[1].toString(), value)) {
            case SetResult::Done:
                return reply();
            case SetResult::ReadOnly:
                return error("org.freedesktop.DBus.Error.PropertyReadOnly", args[1].toString());
            case SetResult::BadValue:
                return error(kInvalidArgs, args[1].toString());
            }
        }
        return false;
    }
    // QtDBus answers Introspect itself and fetches our part of the text through introspect().
    if (interface == kIntrospectable) return false;
    // D-Bus lets a caller omit the interface. Raise and Quit then belong to the root interface,
    // and any other member falls through to the player's calls below.
    if (interface == kRoot || (interface.isEmpty() && (member == "Raise" || member == "Quit"))) {
        if (member == "Raise")
            queueCall({TransportCall::Raise});
        else if (member == "Quit")
            queueCall({TransportCall::Quit});
        else
            return false;
        return reply();
    }
    if (interface == kPlayer || interface.isEmpty()) {
        if (!callPlayer(member, message)) return false;
        return reply();
    }
    return false;
}

// The call is answered before it runs: what it does may raise a box, and a
// client must not wait on a box nobody has seen yet.
bool MprisService::callPlayer(const QString& member, const QDBusMessage& message) {
    // These are matched by name alone. Seek and SetPosition further down are matched by signature
    // too, because they index into the arguments.
    static const struct {
        const char* member;
        TransportCall call;
    } kPlain[] = {
        {"PlayPause", TransportCall::PlayPause}, {"Play", TransportCall::Play},
        {"Pause", TransportCall::Pause},         {"Stop", TransportCall::Stop},
        {"Next", TransportCall::Next},           {"Previous", TransportCall::Previous},
    };
    for (const auto& plain : kPlain)
        if (member == QLatin1String(plain.member)) {
            queueCall({plain.call});
            return true;
        }
    const QVariantList args = message.arguments();
    // The offset is relative and may be negative. A Seek with any other signature ends in false,
    // so no argument is read with the wrong type.
    if (member == "Seek" && message.signature() == QLatin1String("x")) {
        queueCall({TransportCall::Seek, args[0].toLongLong()});
    } else if (member == "SetPosition" && message.signature() == QLatin1String("ox")) {
        // A position for a track that is no longer the current one is stale.
        const QString track = args[0].value<QDBusObjectPath>().path();
        const MprisState s = player_.state();
        // True without queueing: the client gets the normal empty reply and the request has no
        // effect.
        if (s.trackId.empty() || track != qs(s.trackId)) return true;
        const qlonglong us = args[1].toLongLong();
        // A position outside the track is dropped as well. With a length of 180,000,000 us, a
        // request for exactly that is queued and one for 180,000,001 is not.
        if (us < 0 || us > s.lengthUs) return true;
        queueCall({TransportCall::SetPosition, us});
    } else if (member == "OpenUri") {
        // Not offered: the list is the only way in.
    } else {
        return false;
    }
    return true;
}

void MprisService::queueCall(QueuedCall call) {
    queue_.push(call);
    // At most one run is posted at a time. Three calls that arrive before the event loop turns are
    // drained by a single runQueued().
    if (runScheduled_) return;
    runScheduled_ = true;
    // The queued connection returns at once, so the D-Bus reply goes out before the call runs.
    // With this as context, Qt drops the pending run if the service is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { runQueued(); }, Qt::QueuedConnection);
}

// One call at a time: calls that come while a box of an earlier one is open
// wait in the queue and run once it has closed, so nested loops never pile up.
void MprisService::runQueued() {
    // Cleared before the running_ test, so a call that arrives during a nested event loop can post
    // a run of its own. That inner run returns at the next line, and the outer loop picks the call
    // up at its next pop().
    runScheduled_ = false;
    if (running_) return;
    running_ = true;
    // The queue is asked again on each round, so calls pushed while runCall() was busy are run
    // too.
    while (const auto next = queue_.pop()) {
        runCall(*next);
        // A call that changed nothing ran no event; what it did is told now.
        publishChanges();
        // What came after a quit is meant for a player that is going.
        if (next->call == TransportCall::Quit) queue_ = TransportQueue();
    }
    running_ = false;
}

void MprisService::runCall(const QueuedCall& c) {
    switch (c.call) {
    case TransportCall::PlayPause:
        return player_.playPause();
    case TransportCall::Play:
        return player_.play();
    case TransportCall::Pause:
        return player_.pause();
    case TransportCall::Stop:
        return player_.stop();
    case TransportCall::Next:
        return player_.next();
    case TransportCall::Previous:
        return player_.previous();
    case TransportCall::Seek:
        // Set before the player is called, because the player may report the change from inside
        // seek(). publishChanges() then sends Seeked even for a step too small to count as a jump.
        seekedByUs_ = true;
        return player_.seek(c.us);
    case TransportCall::SetPosition:
        seekedByUs_ = true;
        return player_.setPosition(c.us);
    case TransportCall::Raise:
        return player_.raise();
    case TransportCall::Quit:
        return player_.quit();
    }
}

MprisService::SetResult MprisService::setProperty(const QString& interface, const QString& name,
                                                  const QVariant& value) {
    // The root interface has no writable properties, so a Set on it ends here, and so does one on
    // an unknown interface.
    if (interface != kPlayer) return SetResult::ReadOnly;
    const auto writable =
        std::find_if(std::begin(kWritable), std::end(kWritable),
                     [&](const WritableProperty& p) { return name == QLatin1String(p.name); });
    if (writable == std::end(kWritable)) return SetResult::ReadOnly;
    if (value.metaType().id() != writable->type) return SetResult::BadValue;
    if (name == QLatin1String("Volume")) {
        const double volume = value.toDouble();
        // NaN and infinity have type double and pass the check above, so they are stopped here.
        // Finite values are handed on unchanged.
        if (!std::isfinite(volume)) return SetResult::BadValue;
        player_.setVolume(volume);
    } else if (name == QLatin1String("LoopStatus")) {
        // "Track" is a valid value of the property, so it is answered as done while the setting
        // stays as it was.
        const QString loop = value.toString();
        // The list repeats or not; a single track does not loop.
        if (loop == "Playlist")
            player_.setLoopPlaylist(true);
        else if (loop == "None")
            player_.setLoopPlaylist(false);
        else if (loop != "Track")
            return SetResult::BadValue;
    } else if (name == QLatin1String("Rate")) {
        // One rate only, as MinimumRate and MaximumRate say.
        if (value.toDouble() != 1.0) return SetResult::BadValue;
    }
    // If the player has already reported the change through its callback, this finds no difference
    // in the state and sends no second PropertiesChanged.
    publishChanges();
    return SetResult::Done;
}

// The only place that updates the baseline after construction. It may be called at any time and as
// often as wanted: without a difference in state or a jump it sends nothing.
void MprisService::publishChanges() {
    if (!registered_) return;
    const MprisState now = player_.state();
    const std::int64_t position = player_.positionUs();
    // A jump of the position within the same track, by us or by the player.
    bool jumped = seekedByUs_;
    if (!jumped && now.trackId == last_.trackId && !now.trackId.empty()) {
        std::int64_t expected = lastPositionUs_;
        // Playing time explains part of the movement. From 10,000,000 us with 2,000 ms elapsed,
        // 12,000,000 is expected: a position of 12,300,000 is within the limit, while 30,000,000
        // is a jump. When paused, the expected position stays at 10,000,000.
        if (last_.status == MprisStatus::Playing) expected += sinceLast_.elapsed() * 1000;
        jumped = std::llabs(position - expected) > kJumpUs;
    }
    // The reference point moves on every call, changed state or not, so small timing errors do not
    // add up to a false jump over a long track.
    seekedByUs_ = false;
    lastPositionUs_ = position;
    sinceLast_.restart();

    if (!(now == last_)) {
        // The values are taken from the same map that answers Get, so a signal and a read cannot
        // differ in form. Position is in the map but not in the watched list, so it is not
        // announced.
        const QVariantMap after = playerProperties(now);
        struct Watched {
            const char* property;
            bool changed;
        } watched[] = {
            {"PlaybackStatus", now.status != last_.status},
            {"Metadata", now.trackId != last_.trackId || now.title != last_.title ||
                             now.artist != last_.artist || now.album != last_.album ||
                             now.trackNumber != last_.trackNumber || now.url != last_.url ||
                             now.lengthUs != last_.lengthUs},
            {"Volume", now.volume != last_.volume},
            {"LoopStatus", now.loopPlaylist != last_.loopPlaylist},
            {"CanGoNext", now.canGoNext != last_.canGoNext},
            {"CanGoPrevious", now.canGoPrevious != last_.canGoPrevious},
            {"CanPlay", now.canPlay != last_.canPlay},
            {"CanPause", now.canPause != last_.canPause},
            {"CanSeek", now.canSeek != last_.canSeek},
        };
        QVariantMap changed;
        for (const Watched& w : watched)
            if (w.changed) changed.insert(w.property, after.value(w.property));
        last_ = now;
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, kProperties, QStringLiteral("PropertiesChanged"));
        // The last argument lists properties whose value a client would have to fetch again. It is
        // empty because the new values are sent along.
        signal << kPlayer << changed << QStringList{};
        bus_.send(signal);
    }
    // Sent after PropertiesChanged, so a client knows the current track before it hears of a
    // position in it. A change of track alone is no jump.
    if (jumped && !now.trackId.empty()) sendSeeked();
}

// Sends the position that publishChanges() has just stored, so it must not be called before that
// update.
void MprisService::sendSeeked() {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kPlayer, QStringLiteral("Seeked"));
    signal << QVariant::fromValue(qlonglong(lastPositionUs_));
    bus_.send(signal);
}

} // namespace zelk::linux_backend
