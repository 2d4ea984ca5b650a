/*
 * Asks the desktop portal over D-Bus for global keys and hands activations to the handler.
 * Registering and unregistering change keys_ and, while keys remain, queue a bind for the next
 * turn of the event loop; bind sends the whole set to a session that has had none yet. The portal
 * answers through Response signals, so a missing session is requested first and sessionCreated
 * then calls bind again. session_, sessionPath_ and bound_ record how far this has come, and
 * activated uses them to drop signals that are not for the open session.
 */
#include "backends/linux/PortalGlobalHotKeys.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QList>
#include <QTimer>

#include "backends/linux/PortalShortcutNames.h"

namespace zelk::linux_backend {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
// The portal is a local service; a start that waits longer is not worth it.
constexpr int kProbeTimeoutMs = 1000;

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap info;
};

QDBusArgument& operator<<(QDBusArgument& a, const PortalShortcut& s) {
    a.beginStructure();
    a << s.id << s.info;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, PortalShortcut& s) {
    a.beginStructure();
    a >> s.id >> s.info;
    a.endStructure();
    return a;
}

// A handle can arrive as an object path or as plain text; both become text, so the one kept from
// sessionCreated compares equal to the one in a signal.
QString pathText(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    return v.toString();
}

} // namespace
} // namespace zelk::linux_backend

Q_DECLARE_METATYPE(zelk::linux_backend::PortalShortcut)

namespace zelk::linux_backend {

// Reading the version property doubles as the test for the interface: an error reply or a timeout
// gives null. The call blocks, so the caller may wait up to kProbeTimeoutMs.
std::unique_ptr<PortalGlobalHotKeys> PortalGlobalHotKeys::create(QDBusConnection bus) {
    if (!bus.isConnected()) return nullptr;
    QDBusMessage probe = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    probe << kInterface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(probe, QDBus::Block, kProbeTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return nullptr;
    return std::unique_ptr<PortalGlobalHotKeys>(new PortalGlobalHotKeys(std::move(bus)));
}

PortalGlobalHotKeys::PortalGlobalHotKeys(QDBusConnection bus) : bus_(std::move(bus)) {
    // Both the entry and its list must be known to QtDBus before bind can send them inside a
    // QVariant.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    bus_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                 SLOT(activated(QDBusMessage)));
}

PortalGlobalHotKeys::~PortalGlobalHotKeys() {
    closeSession();
}

// True means the key was accepted here and a bind is queued; the portal may still refuse it later.
// An id or a virtual key already in use is turned down, so a key has one id at most.
bool PortalGlobalHotKeys::registerHotKey(int id, int virtualKey) {
    if (keys_.contains(id)) return false;
    for (const auto& [other, key] : keys_)
        if (key == virtualKey) return false;
    keys_[id] = virtualKey;
    scheduleBind();
    return true;
}

void PortalGlobalHotKeys::unregisterHotKey(int id) {
    if (keys_.erase(id) == 0) return;
    // Closing at once is enough for the last key: a bind still queued finds keys_ empty and
    // returns. With keys left, the rest must be bound again in a new session.
    if (keys_.empty())
        closeSession();
    else
        scheduleBind();
}

void PortalGlobalHotKeys::onHotKey(std::function<void(int id)> handler) {
    handler_ = std::move(handler);
}

// Starts no bind by itself; the text is read when the next bind runs, so it may also be set after
// registerHotKey within the same turn.
void PortalGlobalHotKeys::describeHotKey(int id, const std::string& text) {
    descriptions_[id] = QString::fromStdString(text);
}

void PortalGlobalHotKeys::scheduleBind() {
    if (bindScheduled_) return;
    bindScheduled_ = true;
    // A zero timer runs after the current code returns to the event loop, so three registrations
    // in a row lead to one bind with three keys.
    QTimer::singleShot(0, this, [this] {
        bindScheduled_ = false;
        bind();
    });
}

void PortalGlobalHotKeys::bind() {
    if (keys_.empty() || session_ == Session::Creating) return; // its answer binds
    // A session's shortcuts are bound once: a changed set gets a session of its own.
    if (session_ == Session::Open && bound_) closeSession();
    if (session_ == Session::None) {
        createSession();
        return;
    }
    QList<PortalShortcut> shortcuts;
    for (const auto& [id, key] : keys_) {
        const QString trigger = portalTriggerOfVirtualKey(key);
        const auto told = descriptions_.find(id);
        // The description falls back from the given text to the trigger name, then to the bare key
        // number. A key without a trigger name is still sent, just without a preferred one.
        const QString description = told != descriptions_.end() ? told->second
                                    : trigger.isEmpty()         ? QString::number(key)
                                                                : trigger;
        QVariantMap info{{QStringLiteral("description"), description}};
        if (!trigger.isEmpty()) info.insert(QStringLiteral("preferred_trigger"), trigger);
        shortcuts.push_back({QString::number(id), info});
    }
    const QString token = QStringLiteral("zelk_bind_%1").arg(++tokens_);
    stopAwaiting(bindRequest_, SLOT(shortcutsBound(uint, QVariantMap)));
    bindRequest_ = awaitResponse(token, SLOT(shortcutsBound(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("BindShortcuts"));
    call << QVariant::fromValue(QDBusObjectPath(sessionPath_)) << QVariant::fromValue(shortcuts)
         << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    bus_.asyncCall(call);
    // Set when the call goes out, not when it is answered, so a change made while the answer is
    // pending also leads to a new session.
    bound_ = true;
}

void PortalGlobalHotKeys::createSession() {
    const QString token = QStringLiteral("zelk_session_%1").arg(++tokens_);
    createRequest_ = awaitResponse(token, SLOT(sessionCreated(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), token}};
    bus_.asyncCall(call);
    session_ = Session::Creating;
}

void PortalGlobalHotKeys::sessionCreated(uint response, const QVariantMap& results) {
    stopAwaiting(createRequest_, SLOT(sessionCreated(uint, QVariantMap)));
    // Back to None before the checks, so a refusal or an empty handle leaves a state from which a
    // later registration can try again.
    session_ = Session::None;
    // Refused or cancelled: the keys stay off.
    if (response != 0) return;
    sessionPath_ = pathText(results.value(QStringLiteral("session_handle")));
    if (sessionPath_.isEmpty()) return;
    session_ = Session::Open;
    bound_ = false;
    // Everything was released meanwhile: the session is not needed.
    if (keys_.empty())
        closeSession();
    else
        bind();
}

void PortalGlobalHotKeys::shortcutsBound(uint, const QVariantMap&) {
    // The user may have chosen other triggers, or none: Activated tells.
    stopAwaiting(bindRequest_, SLOT(shortcutsBound(uint, QVariantMap)));
}

void PortalGlobalHotKeys::activated(const QDBusMessage& signal) {
    // (session_handle o, shortcut_id s, timestamp t, options a{sv})
    const QVariantList args = signal.arguments();
    if (session_ != Session::Open || args.size() < 2) return;
    if (pathText(args.at(0)) != sessionPath_) return;
    bool ok = false;
    // The id travels as decimal text, made by QString::number in bind, so "7" turns back into 7.
    // Text that is no number, or an id released in the meantime, is ignored.
    const int id = args.at(1).toString().toInt(&ok);
    if (ok && keys_.contains(id) && handler_) handler_(id);
}

void PortalGlobalHotKeys::closeSession() {
    // A session still being created has no path to close yet; sessionCreated closes it on arrival
    // if no keys are left.
    if (session_ != Session::Open) return;
    bus_.asyncCall(
        QDBusMessage::createMethodCall(kService, sessionPath_, kSession, QStringLiteral("Close")));
    sessionPath_.clear();
    session_ = Session::None;
    bound_ = false;
}

QString PortalGlobalHotKeys::awaitResponse(const QString& token, const char* slot) {
    // The portal names the request after the caller and the token; listening
    // before the call is made means no answer is missed.
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    bus_.connect(kService, path, kRequest, QStringLiteral("Response"), this, slot);
    return path;
}

void PortalGlobalHotKeys::stopAwaiting(QString& requestPath, const char* slot) {
    if (requestPath.isEmpty()) return;
    bus_.disconnect(kService, requestPath, kRequest, QStringLiteral("Response"), this, slot);
    requestPath.clear();
}

} // namespace zelk::linux_backend
