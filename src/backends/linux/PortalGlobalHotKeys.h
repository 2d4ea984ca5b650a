#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>

#include "platform/GlobalHotKeys.h"

namespace zelk::linux_backend {

// System-wide keys through the desktop portal's GlobalShortcuts interface,
// for Wayland sessions where no key can be grabbed. The keys registered in one
// turn of the event loop are bound together in one session (the portal may
// show the user one dialog for them); the key asked for is only a preferred
// trigger, the user and the desktop have the last word. A portal that refuses
// leaves the keys off, silently.
class PortalGlobalHotKeys : public QObject, public platform::GlobalHotKeys {
    Q_OBJECT
public:
    // None when no portal on the bus offers global shortcuts.
    static std::unique_ptr<PortalGlobalHotKeys>
    create(QDBusConnection bus = QDBusConnection::sessionBus());
    ~PortalGlobalHotKeys() override;

    bool registerHotKey(int id, int virtualKey) override;
    void unregisterHotKey(int id) override;
    void onHotKey(std::function<void(int id)> handler) override;
    void describeHotKey(int id, const std::string& text) override;

private slots:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void activated(const QDBusMessage& signal);

private:
    explicit PortalGlobalHotKeys(QDBusConnection bus);
    void scheduleBind();
    void bind();
    void createSession();
    void closeSession();
    // The Request object a call with this token answers on; its Response
    // goes to the slot.
    QString awaitResponse(const QString& token, const char* slot);
    void stopAwaiting(QString& requestPath, const char* slot);

    QDBusConnection bus_;
    std::map<int, int> keys_; // id -> virtual key
    std::map<int, QString> descriptions_;
    std::function<void(int)> handler_;
    enum class Session { None, Creating, Open } session_ = Session::None;
    QString sessionPath_;
    bool bound_ = false;
    bool bindScheduled_ = false;
    QString createRequest_, bindRequest_;
    unsigned tokens_ = 0;
};

} // namespace zelk::linux_backend
