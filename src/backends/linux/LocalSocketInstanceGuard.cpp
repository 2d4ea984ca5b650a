#include "backends/linux/LocalSocketInstanceGuard.h"

#include "backends/linux/UniqueFd.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace zelk::linux_backend {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
// A client that neither finishes nor hangs up is dropped after this.
constexpr int kIdleClientMs = 3000;
// A first instance that holds the lock may still be setting up its socket.
constexpr int kConnectAttempts = 20;
constexpr int kConnectRetryMs = 100;

QByteArray activateRequest() {
    return QByteArray(kActivateRequest.data(), qsizetype(kActivateRequest.size()));
}

bool peerIsSameUser(qintptr descriptor) {
    ucred cred{};
    socklen_t length = sizeof cred;
    if (descriptor < 0 ||
        ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == ::geteuid();
}

// A real folder (not a link) of this user that nobody else may enter.
bool isPrivateFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::string defaultFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime.toStdString()))
        return runtime.toStdString();
    const std::string own = QFile::encodeName(QDir::tempPath()).toStdString() + "/zelkmusic-" +
                            std::to_string(::geteuid());
    ::mkdir(own.c_str(), 0700);
    return isPrivateFolder(own) ? own : std::string();
}

// Sends the request to the first instance and hangs up. False when no
// instance of this user could be reached.
bool askToComeForward(const QString& socketPath) {
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        if (attempt > 0) QThread::msleep(kConnectRetryMs);
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(kConnectTimeoutMs)) continue;
        if (!peerIsSameUser(socket.socketDescriptor())) return false;
        socket.write(activateRequest());
        socket.flush();
        if (socket.bytesToWrite() > 0) socket.waitForBytesWritten(kWriteTimeoutMs);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kWriteTimeoutMs);
        return true;
    }
    return false;
}

} // namespace

std::string instanceSocketPath(const std::string& folder, std::string_view title) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray(title.data(), qsizetype(title.size())),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    return folder + "/zelkmusic-" + std::to_string(::geteuid()) + '-' + hash.toStdString();
}

struct LocalSocketInstanceGuard::Impl {
    explicit Impl(std::string place) : folder(std::move(place)) {}

    void listen(const QString& socketPath);
    void accept(QLocalSocket* client);
    void activate();

    std::string folder;
    bool decided = false;
    bool primary = false;
    std::function<void()> handler;
    // Declared before the server so that the socket file is gone before the
    // lock is released and a new first instance creates its own.
    UniqueFd lock;
    std::unique_ptr<QLocalServer> server;
    // Queued handler calls die with the guard.
    QObject context;
};

void LocalSocketInstanceGuard::Impl::listen(const QString& socketPath) {
    // Whatever is there was left by a crash: nobody holds the lock.
    QLocalServer::removeServer(socketPath);
    server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath)) {
        server.reset();
        return;
    }
    // Sticky, so that the periodic clean-up of the runtime folder spares it.
    ::chmod(QFile::encodeName(socketPath).constData(), S_IRWXU | S_ISVTX);
    QObject::connect(server.get(), &QLocalServer::newConnection, &context, [this] {
        while (QLocalSocket* client = server->nextPendingConnection())
            accept(client);
    });
}

void LocalSocketInstanceGuard::Impl::accept(QLocalSocket* client) {
    if (!peerIsSameUser(client->socketDescriptor())) {
        client->abort();
        client->deleteLater();
        return;
    }
    auto received = std::make_shared<QByteArray>();
    QObject::connect(client, &QLocalSocket::readyRead, client, [client, received] {
        *received += client->readAll();
        if (received->size() > qsizetype(kActivateRequest.size())) client->abort();
    });
    // The request counts only once the client has hung up after it, so that
    // nothing may follow it.
    QObject::connect(client, &QLocalSocket::disconnected, client, [this, client, received] {
        if (client->isOpen()) *received += client->readAll();
        if (*received == activateRequest())
            QMetaObject::invokeMethod(
                &context, [this] { activate(); }, Qt::QueuedConnection);
        client->deleteLater();
    });
    QTimer::singleShot(kIdleClientMs, client, [client] { client->abort(); });
}

void LocalSocketInstanceGuard::Impl::activate() {
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& error) {
        qWarning("Zelk music: coming forward failed: %s", error.what());
    } catch (...) {
        qWarning("Zelk music: coming forward failed");
    }
}

LocalSocketInstanceGuard::LocalSocketInstanceGuard() : LocalSocketInstanceGuard(defaultFolder()) {}

LocalSocketInstanceGuard::LocalSocketInstanceGuard(std::string folder)
    : impl_(std::make_unique<Impl>(std::move(folder))) {}

LocalSocketInstanceGuard::~LocalSocketInstanceGuard() = default;

bool LocalSocketInstanceGuard::tryBecomePrimary(std::string_view title) {
    Impl& d = *impl_;
    if (d.decided) return d.primary;
    d.decided = true;
    d.primary = true;
    if (d.folder.empty()) return true;

    const std::string socketPath = instanceSocketPath(d.folder, title);
    const QString serverName = QFile::decodeName(QByteArray::fromStdString(socketPath));
    const std::string lockPath = socketPath + ".lock";
    UniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock) return true;
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return true;
        d.primary = false;
        askToComeForward(serverName);
        return false;
    }
    ::fchmod(lock.get(), S_IRUSR | S_IWUSR | S_ISVTX);
    d.lock = std::move(lock);
    d.listen(serverName);
    return true;
}

void LocalSocketInstanceGuard::onActivateRequest(std::function<void()> handler) {
    impl_->handler = std::move(handler);
}

} // namespace zelk::linux_backend
