#include "backends/linux/LocalSocketInstanceGuard.h"

#include "backends/linux/UniqueFd.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QtDebug>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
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
#include <thread>
#include <unistd.h>
#include <vector>

namespace zelk::linux_backend {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
// A later start sends its request at once: a client that has sent nothing for
// this long, or has not finished within the longer time, is dropped.
constexpr int kClientDeadlineMs = 1000;
constexpr int kClientLifetimeMs = 10000;
// Clients read at the same time, in two pools so that neither kind can push
// out the other: those that have sent nothing yet (the oldest gives way to a
// newcomer, so a churn of connections cannot fill the places) and those whose
// request has started arriving (the one that has gone longest without
// sending gives way, never one that has finished: all are read once more first).
constexpr std::size_t kMaxIdleClients = 4;
constexpr std::size_t kMaxSendingClients = 4;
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

// One connection to the first instance, or none within the time-out (its
// queue full, nobody listening). Plain sockets: Qt's network library and the
// eight libraries it brings would be loaded before every start's first map.
// Blocking, with a send time-out: it bounds both the connect's wait for room
// in a full queue and each send's wait for the first instance to read.
UniqueFd connectTo(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path) return UniqueFd();
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return UniqueFd();
    static_assert(kConnectTimeoutMs == kWriteTimeoutMs, "one time-out serves both");
    const timeval timeout{kConnectTimeoutMs / 1000, (kConnectTimeoutMs % 1000) * 1000};
    if (::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) != 0 ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return UniqueFd();
    return fd;
}

// Sends the request to the first instance and hangs up. False when no
// instance of this user could be reached.
bool askToComeForward(const std::string& socketPath, const std::string& request) {
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kConnectRetryMs));
        const UniqueFd socket = connectTo(socketPath);
        if (!socket) continue;
        if (!peerIsSameUser(socket.get())) return false;
        // A long request goes as fast as the first instance reads it; one
        // that stops reading for the time-out gets what was sent.
        std::size_t sent = 0;
        while (sent < request.size()) {
            const ssize_t n =
                ::send(socket.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += static_cast<std::size_t>(n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        return true;
    }
    return false;
}

} // namespace

namespace {

bool sendable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

} // namespace

std::string encodeActivateRequest(const std::vector<std::string>& paths, std::size_t maxBytes) {
    std::size_t total = kActivateRequest.size();
    for (const std::string& path : paths)
        if (sendable(path)) total += path.size() + 1;
    // Room for the line that counts what is left out, when something is.
    constexpr std::size_t kLeftOutRoom = kLeftOutLine.size() + 21;
    const std::size_t room = total <= maxBytes ? maxBytes : maxBytes - kLeftOutRoom;
    std::string body;
    std::size_t size = kActivateRequest.size();
    std::size_t leftOut = 0;
    for (const std::string& path : paths) {
        if (!sendable(path)) continue;
        if (leftOut > 0 || size + path.size() + 1 > room) {
            ++leftOut;
            continue;
        }
        size += path.size() + 1;
        body += path;
        body += '\0';
    }
    std::string request(kActivateRequest);
    if (leftOut > 0) {
        request += kLeftOutLine;
        request += std::to_string(leftOut);
        request += '\n';
    }
    return request + body;
}

std::optional<ActivateRequest> decodeActivateRequest(std::string_view received) {
    if (received.size() > kMaxRequestBytes || !received.starts_with(kActivateRequest))
        return std::nullopt;
    std::string_view rest = received.substr(kActivateRequest.size());
    ActivateRequest request;
    if (rest.starts_with(kLeftOutLine)) {
        rest.remove_prefix(kLeftOutLine.size());
        const std::size_t end = rest.find('\n');
        if (end == 0 || end == std::string_view::npos || end > 18) return std::nullopt;
        for (const char c : rest.substr(0, end)) {
            if (c < '0' || c > '9') return std::nullopt;
            request.leftOut = request.leftOut * 10 + std::size_t(c - '0');
        }
        rest.remove_prefix(end + 1);
    }
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        if (end == 0 || end == std::string_view::npos) return std::nullopt;
        request.paths.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    return request;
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

    using Clock = std::chrono::steady_clock;
    // One connection being read, until its deadline.
    struct Client {
        UniqueFd fd;
        QByteArray received;
        Clock::time_point accepted;
        Clock::time_point lastHeard; // the last bytes read, or the accept
        std::unique_ptr<QSocketNotifier> notifier;
        bool idle() const { return received.isEmpty(); }
        Clock::time_point deadline() const {
            return std::min(lastHeard + std::chrono::milliseconds(kClientDeadlineMs),
                            accepted + std::chrono::milliseconds(kClientLifetimeMs));
        }
    };

    void listen();
    void stopListening();
    void acceptPending();
    void pauseAccepting();
    void sweep();
    void checkListener();
    void drop(Client* client);
    // Reads every client once more and lets go of those done with.
    void reap();
    // Lets the pools' oldest give way until each is within its bound; never `keep`.
    void keepWithinBounds(const Client* keep);
    // Reads what is there; true once the client is done with (judged or refused).
    bool read(Client& client);
    void activate(const ActivateRequest& request);

    std::string folder;
    bool decided = false;
    bool primary = false;
    std::function<void()> handler;
    OpenHandler openHandler;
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
        client->accepted = Clock::now();
        client->lastHeard = client->accepted;
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        Client* raw = client.get();
        QObject::connect(raw->notifier.get(), &QSocketNotifier::activated, &context, [this, raw] {
            const bool wasIdle = raw->idle();
            if (read(*raw))
                drop(raw);
            else if (wasIdle && !raw->idle())
                keepWithinBounds(raw);
        });
        clients.push_back(std::move(client));
        // Earlier clients first: one that has finished is heard before this
        // one, and never made to give way.
        reap();
        keepWithinBounds(raw);
        if (!deadlines.isActive()) deadlines.start();
    }
}

void LocalSocketInstanceGuard::Impl::reap() {
    std::vector<Client*> done;
    for (const auto& client : clients)
        if (read(*client)) done.push_back(client.get());
    for (Client* client : done)
        drop(client);
}

void LocalSocketInstanceGuard::Impl::keepWithinBounds(const Client* keep) {
    for (const bool idle : {true, false}) {
        const std::size_t places = idle ? kMaxIdleClients : kMaxSendingClients;
        for (;;) {
            std::size_t count = 0;
            Client* oldest = nullptr;
            for (const auto& client : clients) {
                if (client->idle() != idle) continue;
                ++count;
                if (client.get() != keep && (!oldest || client->lastHeard < oldest->lastHeard))
                    oldest = client.get();
            }
            if (count <= places || !oldest) break;
            drop(oldest);
        }
    }
}

void LocalSocketInstanceGuard::Impl::pauseAccepting() {
    if (acceptor) acceptor->setEnabled(false);
    acceptRetry.start();
}

bool LocalSocketInstanceGuard::Impl::read(Client& client) {
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::recv(client.fd.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            client.received.append(buffer, got);
            client.lastHeard = Clock::now();
            // Anything longer than a request is not one: no need to read on.
            if (client.received.size() > qsizetype(kMaxRequestBytes)) return true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
        // The request counts only once the client has hung up after it, so
        // that nothing may follow it.
        if (got == 0) {
            auto request = decodeActivateRequest(
                std::string_view(client.received.constData(), std::size_t(client.received.size())));
            client.received.clear();
            if (request)
                QMetaObject::invokeMethod(
                    &context, [this, r = std::move(*request)] { activate(r); },
                    Qt::QueuedConnection);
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
    // A client that finished while the loop was busy is heard, not timed out.
    reap();
    const auto now = Clock::now();
    std::vector<Client*> late;
    for (const auto& client : clients)
        if (client->deadline() <= now) late.push_back(client.get());
    for (Client* client : late)
        drop(client);
    if (clients.empty()) deadlines.stop();
}

void LocalSocketInstanceGuard::Impl::checkListener() {
    struct stat now {};
    if (!listener || ::lstat(socketPath.c_str(), &now) != 0 || now.st_ino != bound.st_ino ||
        now.st_dev != bound.st_dev)
        listen();
}

void LocalSocketInstanceGuard::Impl::activate(const ActivateRequest& request) {
    try {
        if (handler) handler();
        if (openHandler && (!request.paths.empty() || request.leftOut > 0))
            openHandler(request.paths, request.leftOut);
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
    const std::string lockPath = socketPath + ".lock";
    UniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock) return true;
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return true;
        d.primary = false;
        askToComeForward(socketPath, encodeActivateRequest(paths));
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

void LocalSocketInstanceGuard::onOpenRequest(OpenHandler handler) {
    impl_->openHandler = std::move(handler);
}

} // namespace zelk::linux_backend
