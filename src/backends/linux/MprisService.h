#pragma once
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QVariantMap>

#include <optional>

#include "backends/linux/TransportQueue.h"
#include "platform/MprisPlayer.h"

namespace zelk::linux_backend {

using platform::MprisPlayer;
using platform::MprisState;
using platform::MprisStatus;

// MPRIS2 on the session bus as org.mpris.MediaPlayer2.zelkmusic: the root and
// Player interfaces with their properties, PropertiesChanged for what changed
// after each event (not the position, which clients ask for), and Seeked
// after a jump. Without a bus it is simply not there.
class MprisService : public QDBusVirtualObject {
public:
    MprisService(MprisPlayer& player, QDBusConnection bus = QDBusConnection::sessionBus());
    ~MprisService() override;

    // Whether the name and the object are on the bus.
    bool registered() const { return registered_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QVariantMap rootProperties() const;
    QVariantMap playerProperties(const MprisState& s) const;
    QVariantMap metadata(const MprisState& s) const;
    std::optional<QVariantMap> propertiesOf(const QString& interface) const;
    void publishChanges();
    void sendSeeked();
    bool callPlayer(const QString& member, const QDBusMessage& message);
    void queueCall(QueuedCall call);
    void runQueued();
    void runCall(const QueuedCall& call);
    enum class SetResult { Done, ReadOnly, BadValue };
    SetResult setProperty(const QString& interface, const QString& name, const QVariant& value);

    MprisPlayer& player_;
    QDBusConnection bus_;
    bool registered_ = false;
    // What clients were last told, and where the track stood then.
    MprisState last_;
    std::int64_t lastPositionUs_ = 0;
    QElapsedTimer sinceLast_;
    bool seekedByUs_ = false;
    // Transport calls answered but not yet run.
    TransportQueue queue_;
    bool runScheduled_ = false;
    bool running_ = false;
};

} // namespace zelk::linux_backend
