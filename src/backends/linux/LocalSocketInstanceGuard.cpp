#include "backends/linux/LocalSocketInstanceGuard.h"

#include "backends/linux/UniqueFd.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QtDebug>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace zelk::linux_backend {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
// A later start sends its request at once: a client that has neither
// finished nor hung up by then is dropped.
constexpr int kClientDeadlineMs = 1000;
// Clients read at the same time. When all are taken, an idle one (nothing
// sent yet) gives way first, the oldest of them, so that a churn of
// connections cannot push out a request that has started arriving.
constexpr std::size_t kMaxClients = 4;
constexpr int kListenBacklog = 64;
// Accepted in one go before the event loop gets its turn again.
constexpr int kAcceptBatch = 64;
// Out of descriptors or memory: accepting waits this long, then goes on.
constexpr int kAcceptRetryMs = 200;
// How often the socket file is checked, so that a lost one is made again.
constexpr int kListenerCheckMs = 2000;
// A first instance that holds the lock may still be setting up its socket.
constexpr int kConnectAttempts = 20;
constexpr int kConnectRetryMs = 100;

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
bool askToComeForward(const QString& socketPath, const std::string& request) {
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        if (attempt > 0) QThread::msleep(kConnectRetryMs);
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(kConnectTimeoutMs)) continue;
        if (!peerIsSameUser(socket.socketDescriptor())) return false;
        socket.write(request.data(), qint64(request.size()));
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

std::string encodeActivateRequest(const std::vector<std::string>& paths) {
    std::string request(kActivateRequest);
    for (const std::string& path : paths) {
        if (path.empty() || path.find('\0') != std::string::npos) continue;
        if (request.size() + path.size() + 1 > kMaxRequestBytes) break;
        request += path;
        request += '\0';
    }
    return request;
}

std::optional<std::vector<std::string>> decodeActivateRequest(std::string_view received) {
    if (received.size() > kMaxRequestBytes || !received.starts_with(kActivateRequest))
        return std::nullopt;
    std::string_view rest = received.substr(kActivateRequest.size());
    std::vector<std::string> paths;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        if (end == 0 || end == std::string_view::npos) return std::nullopt;
        paths.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return paths;
}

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
    ~Impl() {
        acceptor.reset();
        stopListening();
    }

    // One connection being read, until its deadline.
    struct Client {
        UniqueFd fd;
        QByteArray received;
        std::chrono::steady_clock::time_point deadline;
        std::unique_ptr<QSocketNotifier> notifier;
    };

    void listen();
    void stopListening();
    void acceptPending();
    void pauseAccepting();
    void sweep();
    void checkListener();
    void drop(Client* client);
    // Frees a place for this new client when all are taken; false when it is
    // the one that gives way.
    bool makeRoomFor(const Client& incoming);
    // Reads what is there; true once the client is done with (judged or refused).
    bool read(Client& client);
    void activate(const std::vector<std::string>& paths);

    std::string folder;
    bool decided = false;
    bool primary = false;
    std::function<void()> handler;
    std::function<void(const std::vector<std::string>&)> openHandler;
    // Held for the guard's whole life; the socket file goes before it.
    UniqueFd lock;
    std::string socketPath;
    UniqueFd listener;
    struct stat bound {}; // the socket file as bound, to tell it from a replacement
    std::unique_ptr<QSocketNotifier> acceptor;
    std::deque<std::unique_ptr<Client>> clients;
    // Queued handler calls and timers die with the guard.
    QObject context;
    QTimer deadlines{&context};
    QTimer listenerCheck{&context};
    QTimer acceptRetry{&context};
};

void LocalSocketInstanceGuard::Impl::listen() {
    stopListening();
    // Whatever is there was left by a crash or a clean-up: nobody else holds the lock.
    ::unlink(socketPath.c_str());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!fd) return;
    // The folder is the user's own; the mode keeps the socket so as well.
    const mode_t mask = ::umask(077);
    const bool ok = ::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!ok || ::listen(fd.get(), kListenBacklog) != 0) return;
    // Sticky, so that the periodic clean-up of the runtime folder spares it.
    ::chmod(socketPath.c_str(), S_IRWXU | S_ISVTX);
    if (::lstat(socketPath.c_str(), &bound) != 0) return;
    listener = std::move(fd);
    acceptor = std::make_unique<QSocketNotifier>(listener.get(), QSocketNotifier::Read);
    QObject::connect(acceptor.get(), &QSocketNotifier::activated, &context,
                     [this] { acceptPending(); });
}

void LocalSocketInstanceGuard::Impl::stopListening() {
    clients.clear();
    if (acceptor) {
        // This may run from the notifier's own signal.
        acceptor->setEnabled(false);
        acceptor.release()->deleteLater();
    }
    acceptRetry.stop();
    if (!listener) return;
    struct stat now {};
    // Only our own socket file: a replacement is left to whoever made it.
    if (::lstat(socketPath.c_str(), &now) == 0 && now.st_ino == bound.st_ino &&
        now.st_dev == bound.st_dev)
        ::unlink(socketPath.c_str());
    listener.reset();
}

void LocalSocketInstanceGuard::Impl::acceptPending() {
    for (int n = 0; n < kAcceptBatch; ++n) {
        const int fd = ::accept4(listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            switch (errno) {
            case EINTR:
            case ECONNABORTED:
                continue;
            case EAGAIN:
#if EAGAIN != EWOULDBLOCK
            case EWOULDBLOCK:
#endif
                return;
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // The connection stays queued; the listener with it.
                pauseAccepting();
                return;
            default:
                listen();
                return;
            }
        }
        auto client = std::make_unique<Client>();
        client->fd = UniqueFd(fd);
        if (!peerIsSameUser(fd)) continue;
        // A later start has usually sent everything and hung up already.
        if (read(*client)) continue;
        if (!makeRoomFor(*client)) continue;
        client->deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kClientDeadlineMs);
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Client* raw = client.get();
        QObject::connect(raw->notifier.get(), &QSocketNotifier::activated, &context, [this, raw] {
            if (read(*raw)) drop(raw);
        });
        clients.push_back(std::move(client));
        if (!deadlines.isActive()) deadlines.start();
    }
}

bool LocalSocketInstanceGuard::Impl::makeRoomFor(const Client& incoming) {
    if (clients.size() < kMaxClients) return true;
    const auto idle = std::find_if(clients.begin(), clients.end(),
                                   [](const auto& c) { return c->received.isEmpty(); });
    if (idle != clients.end()) {
        clients.erase(idle);
        return true;
    }
    // Every place holds a request under way: a newcomer that has sent nothing waits.
    if (incoming.received.isEmpty()) return false;
    clients.pop_front();
    return true;
}

void LocalSocketInstanceGuard::Impl::pauseAccepting() {
    if (acceptor) acceptor->setEnabled(false);
    acceptRetry.start();
}

bool LocalSocketInstanceGuard::Impl::read(Client& client) {
    char buffer[256];
    for (;;) {
        const ssize_t got = ::recv(client.fd.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            client.received.append(buffer, got);
            // Anything longer than a request is not one: no need to read on.
            if (client.received.size() > qsizetype(kMaxRequestBytes)) return true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        // The request counts only once the client has hung up after it, so
        // that nothing may follow it.
        if (got == 0) {
            auto paths = decodeActivateRequest(
                std::string_view(client.received.constData(), std::size_t(client.received.size())));
            if (paths)
                QMetaObject::invokeMethod(
                    &context, [this, p = std::move(*paths)] { activate(p); }, Qt::QueuedConnection);
        }
        return true;
    }
}

// A notifier is not deleted from its own signal: it goes on the next pass.
void LocalSocketInstanceGuard::Impl::drop(Client* client) {
    for (auto it = clients.begin(); it != clients.end(); ++it) {
        if (it->get() != client) continue;
        std::unique_ptr<Client> gone = std::move(*it);
        clients.erase(it);
        gone->notifier->setEnabled(false);
        gone->notifier.release()->deleteLater();
        return;
    }
}

void LocalSocketInstanceGuard::Impl::sweep() {
    const auto now = std::chrono::steady_clock::now();
    while (!clients.empty() && clients.front()->deadline <= now)
        clients.pop_front();
    if (clients.empty()) deadlines.stop();
}

void LocalSocketInstanceGuard::Impl::checkListener() {
    struct stat now {};
    if (!listener || ::lstat(socketPath.c_str(), &now) != 0 || now.st_ino != bound.st_ino ||
        now.st_dev != bound.st_dev)
        listen();
}

void LocalSocketInstanceGuard::Impl::activate(const std::vector<std::string>& paths) {
    try {
        if (handler) handler();
        if (openHandler && !paths.empty()) openHandler(paths);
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

bool LocalSocketInstanceGuard::tryBecomePrimary(std::string_view title,
                                                const std::vector<std::string>& paths) {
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
        askToComeForward(serverName, encodeActivateRequest(paths));
        return false;
    }
    ::fchmod(lock.get(), S_IRUSR | S_IWUSR | S_ISVTX);
    d.lock = std::move(lock);
    d.socketPath = socketPath;
    d.deadlines.setInterval(kClientDeadlineMs / 4);
    QObject::connect(&d.deadlines, &QTimer::timeout, &d.context, [&d] { d.sweep(); });
    d.acceptRetry.setSingleShot(true);
    d.acceptRetry.setInterval(kAcceptRetryMs);
    QObject::connect(&d.acceptRetry, &QTimer::timeout, &d.context, [&d] {
        if (d.acceptor) d.acceptor->setEnabled(true);
        d.acceptPending();
    });
    d.listenerCheck.setInterval(kListenerCheckMs);
    QObject::connect(&d.listenerCheck, &QTimer::timeout, &d.context, [&d] { d.checkListener(); });
    d.listenerCheck.start();
    d.listen();
    return true;
}

void LocalSocketInstanceGuard::onActivateRequest(std::function<void()> handler) {
    impl_->handler = std::move(handler);
}

void LocalSocketInstanceGuard::onOpenRequest(
    std::function<void(const std::vector<std::string>&)> handler) {
    impl_->openHandler = std::move(handler);
}

} // namespace zelk::linux_backend
