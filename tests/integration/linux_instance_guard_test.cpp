#include "backends/linux/LocalSocketInstanceGuard.h"
#include "qt_app_fixture.h"
#include "scoped_env.h"
#include "support/ScopedLimits.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

using zelk::linux_backend::instanceSocketPath;
using zelk::linux_backend::kActivateRequest;
using zelk::linux_backend::LocalSocketInstanceGuard;
using zelk::test::processEventsUntil;

constexpr std::string_view kTitle = "Zelk music";

// Connects as a bare client and returns the descriptor, which the caller must close, or -1 if the
// connection fails. The connect succeeds once the listener's queue takes it, before any accept, so
// it can be called without running the event loop. The zeroed address keeps the path terminated,
// since strncpy leaves the last byte alone.
int connectRaw(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends the bytes, stops writing and waits until the first instance has hung
// up on us: by then it has judged the message. The loop runs while sending, as
// a request may be larger than the socket holds.
bool sendAndWaitForHangUp(const std::string& path, const std::string& bytes) {
    const int fd = connectRaw(path);
    if (fd < 0) return false;
    std::size_t sent = 0;
    const bool hungUp = processEventsUntil([&] {
        if (sent < bytes.size()) {
            const ssize_t n =
                ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) sent += std::size_t(n);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) sent = bytes.size();
            if (sent < bytes.size()) return false;
            ::shutdown(fd, SHUT_WR);
        }
        char byte;
        const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    });
    ::close(fd);
    return hungUp;
}

// The descriptor limit of a desktop session, for one scope.
class ScopedDescriptorLimit {
public:
    explicit ScopedDescriptorLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        rlimit limit = old_;
        // Only the soft limit moves, and not above the hard one, which setrlimit would refuse.
        // Leaving the hard limit alone is what lets the destructor raise the soft one again.
        limit.rlim_cur = std::min(soft, old_.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~ScopedDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &old_); }
    ScopedDescriptorLimit(const ScopedDescriptorLimit&) = delete;
    ScopedDescriptorLimit& operator=(const ScopedDescriptorLimit&) = delete;

private:
    rlimit old_{};
};

// The count includes the descriptor that the iteration itself holds open. It is there in every
// call, so it cancels out when two counts are subtracted.
int openDescriptors() {
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator()));
}

// Another process of the same user opens `count` connections and holds them
// open until it is killed; done() tells when all are made.
class ConnectionFlood {
public:
    ConnectionFlood(const std::string& path, int count) {
        // The pipe carries one byte of result from the child. If it cannot be made, pid_ and
        // ready_ stay -1, allConnected runs into its time limit and the destructor has nothing to
        // clean up.
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            // The child inherits the soft limit that ScopedDescriptorLimit lowered. It lifts its
            // own to the hard limit, or it could not hold more connections than the parent has
            // descriptors.
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
            int made = 0;
            // The descriptors are not stored: the kernel keeps them open for as long as the child
            // lives, and that is all the flood needs.
            for (int i = 0; i < count; ++i)
                if (connectRaw(path) >= 0) ++made;
            const char done = made == count ? 'y' : 'n';
            (void)!::write(ready[1], &done, 1);
            // The child must not return into the test program, and its exit would close the
            // connections, so it sleeps until it is killed.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        ready_ = ready[0];
    }
    ~ConnectionFlood() {
        // The check matters: kill with a pid of -1 would signal every process this user may
        // signal. Killing the child closes its connections, and waitpid then reaps it.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (ready_ >= 0) ::close(ready_);
    }
    ConnectionFlood(const ConnectionFlood&) = delete;
    ConnectionFlood& operator=(const ConnectionFlood&) = delete;

    // Whether every connection was made; runs the event loop meanwhile.
    bool allConnected() {
        char answer = 0;
        processEventsUntil(
            [&] {
                // The poll returns at once because the same loop has to run the guard: once the
                // listener's queue is full, the child's connects wait until the guard accepts.
                // After the answer has come the pipe is not read again.
                pollfd p{ready_, POLLIN, 0};
                if (answer == 0 && ::poll(&p, 1, 0) == 1) (void)!::read(ready_, &answer, 1);
                return answer != 0;
            },
            30000);
        return answer == 'y';
    }

private:
    pid_t pid_ = -1;
    int ready_ = -1;
};

// Each test gets a fresh temp folder for the socket and its lock, so it does not meet the guard of
// another test or of a program really running.
class InstanceGuardTest : public ::testing::Test {
protected:
    void SetUp() override { zelk::test::qtApp(); }

    std::string folder() const { return temp.path().string(); }
    std::string socketPath() const { return instanceSocketPath(folder(), kTitle); }

    zelk::test::TempFolder temp;
};

TEST_F(InstanceGuardTest, LaterStartsAskTheFirstToComeForward) {
    LocalSocketInstanceGuard first(folder());
    int requests = 0;
    first.onActivateRequest([&] { ++requests; });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));

    // Round one must bring the count to 1 and round two to 2, so each start is seen by itself. The
    // later guard only sends, so its own handler must stay silent.
    for (int start = 1; start <= 2; ++start) {
        LocalSocketInstanceGuard later(folder());
        bool laterAsked = false;
        later.onActivateRequest([&] { laterAsked = true; });
        EXPECT_FALSE(later.tryBecomePrimary(kTitle));
        EXPECT_TRUE(processEventsUntil([&] { return requests == start; }));
        EXPECT_FALSE(laterAsked);
    }
    EXPECT_TRUE(first.tryBecomePrimary(kTitle)) << "the answer does not change";
}

TEST_F(InstanceGuardTest, AnotherTitleIsAnotherProgram) {
    LocalSocketInstanceGuard first(folder());
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    // The socket path is made from the folder and the title together, so another title in the same
    // folder meets no one.
    LocalSocketInstanceGuard other(folder());
    EXPECT_TRUE(other.tryBecomePrimary("Zelk music 2"));
}

TEST_F(InstanceGuardTest, AfterTheFirstEndsTheNextStartIsFirst) {
    {
        LocalSocketInstanceGuard first(folder());
        ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    }
    // A guard that ends normally takes its socket file with it, unlike the crash below.
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
    LocalSocketInstanceGuard next(folder());
    int requests = 0;
    next.onActivateRequest([&] { ++requests; });
    ASSERT_TRUE(next.tryBecomePrimary(kTitle));
    LocalSocketInstanceGuard later(folder());
    EXPECT_FALSE(later.tryBecomePrimary(kTitle));
    EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }));
}

TEST_F(InstanceGuardTest, SocketLeftByACrashIsReplaced) {
    // A bound socket closed without unlinking, as a killed process leaves it.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    ASSERT_TRUE(std::filesystem::exists(socketPath()));
    // The file alone proves nothing: with no listener behind it the connect is refused. The guard
    // must still become first and be reachable at that same path.
    ASSERT_EQ(connectRaw(socketPath()), -1);

    LocalSocketInstanceGuard first(folder());
    int requests = 0;
    first.onActivateRequest([&] { ++requests; });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    LocalSocketInstanceGuard later(folder());
    EXPECT_FALSE(later.tryBecomePrimary(kTitle));
    EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }));
}

TEST_F(InstanceGuardTest, SocketIsForTheUserOnly) {
    LocalSocketInstanceGuard first(folder());
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    using std::filesystem::perms;
    const perms mode = std::filesystem::status(socketPath()).permissions();
    // Linux asks for write permission on the socket file before it lets a client connect, so these
    // bits decide which users can reach the guard.
    EXPECT_EQ(mode & (perms::group_all | perms::others_all), perms::none);
}

// The lock decides, not the socket: a start that finds the lock taken by one
// still setting up does not make itself first.
TEST_F(InstanceGuardTest, StartRacingAFirstNotYetListeningStaysSecond) {
    // The test plays the first instance by holding the lock file, the socket path plus ".lock",
    // with no socket there at all. An flock lock belongs to the open file description, so the
    // guard's own open of the file conflicts with it even within one process.
    const int lock = ::open((socketPath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    LocalSocketInstanceGuard racing(folder());
    EXPECT_FALSE(racing.tryBecomePrimary(kTitle));
    ::close(lock);
}

TEST_F(InstanceGuardTest, AnythingButTheExactRequestIsIgnored) {
    LocalSocketInstanceGuard first(folder());
    int requests = 0;
    first.onActivateRequest([&] { ++requests; });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    const std::string request(kActivateRequest);

    const std::string garbage[] = {
        "",
        "hello\n",
        request.substr(0, request.size() - 1),
        request + "x",
        request + request,
        std::string(64 * 1024, 'a'),
        "/home/user/list.ZelkList\n",
        request + "/music/a.mp3",       // a path not ended
        request + std::string(1, '\0'), // an empty path
        request + "left out \n/a" + std::string(1, '\0'),
        request + "left out 2x\n/a" + std::string(1, '\0'),
        request + std::string(zelk::linux_backend::kMaxRequestBytes, 'a') + std::string(1, '\0'),
    };
    for (const std::string& message : garbage) {
        ASSERT_TRUE(sendAndWaitForHangUp(socketPath(), message)) << message.substr(0, 40);
        QCoreApplication::processEvents();
        EXPECT_EQ(requests, 0) << message.substr(0, 40);
    }

    // The same way of sending, with the right bytes, is heard.
    ASSERT_TRUE(sendAndWaitForHangUp(socketPath(), request));
    EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }));
}

// A later start hands its paths over as data, as many as the bound lets in.
TEST_F(InstanceGuardTest, ALaterStartHandsItsPathsToTheFirst) {
    LocalSocketInstanceGuard first(folder());
    std::vector<std::string> events;
    first.onActivateRequest([&] { events.push_back("forward"); });
    first.onOpenRequest([&](const std::vector<std::string>& paths, std::size_t) {
        for (const std::string& p : paths)
            events.push_back(p);
    });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    const std::vector<std::string> paths{"/музыка/a b.mp3", "/x/line\nbreak.ZelkList", "-platform",
                                         "relative/c.wav"};
    {
        LocalSocketInstanceGuard later(folder());
        EXPECT_FALSE(later.tryBecomePrimary(kTitle, paths));
    }
    ASSERT_TRUE(processEventsUntil([&] { return events.size() == 5; }));
    EXPECT_EQ(events,
              (std::vector<std::string>{"forward", "/музыка/a b.mp3", "/x/line\nbreak.ZelkList",
                                        "-platform", "relative/c.wav"}));

    // A start without paths only brings the first forward.
    events.clear();
    {
        LocalSocketInstanceGuard later(folder());
        EXPECT_FALSE(later.tryBecomePrimary(kTitle));
    }
    ASSERT_TRUE(processEventsUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"forward"});
}

TEST(InstanceRequest, KeepsWithinItsBoundAndCountsWhatItLeavesOut) {
    using zelk::linux_backend::ActivateRequest;
    using zelk::linux_backend::decodeActivateRequest;
    using zelk::linux_backend::encodeActivateRequest;
    constexpr std::size_t bound = 400;
    const std::string big(bound / 4, 'p');
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        ActivateRequest expected;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"all fit, the unsendable unsaid",
         {"/a", "", std::string("/b\0c", 4), "/z"},
         {{"/a", "/z"}, 0}},
        {"the first that does not fit and all after it counted",
         {"/a", big + "1", big + "2", big + "3", big + "4", "/z"},
         {{"/a", big + "1", big + "2", big + "3"}, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string request = encodeActivateRequest(c.paths, bound);
        EXPECT_LE(request.size(), bound);
        EXPECT_EQ(decodeActivateRequest(request), c.expected);
    }
    EXPECT_EQ(encodeActivateRequest({}), std::string(kActivateRequest));
}

// Many more paths than a start was once let hand over, in one request.
TEST_F(InstanceGuardTest, TenThousandPathsArriveWhole) {
    LocalSocketInstanceGuard first(folder());
    std::vector<std::string> got;
    std::size_t leftOut = 99;
    first.onOpenRequest([&](const std::vector<std::string>& paths, std::size_t left) {
        got = paths;
        leftOut = left;
    });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    std::vector<std::string> paths;
    for (int i = 0; i < 10000; ++i)
        paths.push_back("/home/user/Музыка/альбом " + std::to_string(i / 10) + "/трек " +
                        std::to_string(i) + ".mp3");
    // Larger than the socket holds: the later start waits for the first to read.
    std::thread later([&] {
        LocalSocketInstanceGuard guard(folder());
        EXPECT_FALSE(guard.tryBecomePrimary(kTitle, paths));
    });
    const bool arrived = processEventsUntil([&] { return !got.empty(); }, 10000);
    later.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(got, paths);
    EXPECT_EQ(leftOut, 0u);
}

// More connections held open than a session has descriptors: the first
// instance keeps few of them, keeps its listener and still hears a later start.
TEST_F(InstanceGuardTest, ConnectionFloodKeepsOutNoLaterStart) {
    // A desktop session's 1024, or less where the hard limit leaves no room
    // for the flood to outnumber it.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t session = std::min<rlim_t>(1024, limit.rlim_max / 2);
    const ScopedDescriptorLimit desktop(session);
    LocalSocketInstanceGuard first(folder());
    int requests = 0;
    first.onActivateRequest([&] { ++requests; });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    // Taken once the first guard is set up, so what it opened for itself does not count as growth.
    const int before = openDescriptors();

    // With a session limit of 1024 the child opens 1100 connections, more than the guard could
    // hold with every descriptor it may have. With a hard limit of 1000 the session gets 500 and
    // the flood is 576, which the child's raised limit still allows.
    ConnectionFlood flood(socketPath(), int(session) + 76);
    ASSERT_TRUE(flood.allConnected());
    // One of the new descriptors is the read end of the flood's pipe, so the bound leaves at most
    // 14 for connections.
    EXPECT_LT(openDescriptors() - before, 16) << "connections are not hoarded";

    // The flood is still connected here, as its child is killed only when the test ends.
    LocalSocketInstanceGuard later(folder());
    EXPECT_FALSE(later.tryBecomePrimary(kTitle));
    EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }));
}

// A later start whose request has begun to arrive is kept while a churn of
// idle connections comes after it: they give way to each other, not to it.
TEST_F(InstanceGuardTest, ChurnOfIdleConnectionsKeepsARequestUnderWay) {
    LocalSocketInstanceGuard first(folder());
    int requests = 0;
    first.onActivateRequest([&] { ++requests; });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    const std::string request(kActivateRequest);
    const std::size_t half = request.size() / 2;

    const int later = connectRaw(socketPath());
    ASSERT_GE(later, 0);
    ASSERT_EQ(::send(later, request.data(), half, MSG_NOSIGNAL), ssize_t(half));
    std::vector<int> churn;
    for (int i = 0; i < 20; ++i) {
        const int fd = connectRaw(socketPath());
        ASSERT_GE(fd, 0);
        churn.push_back(fd);
        // Turning the loop after each connect makes the guard deal with the idle connections as
        // they come, with the half-sent request already waiting among them.
        QCoreApplication::processEvents();
    }
    const ssize_t rest = ssize_t(request.size() - half);
    // If the guard had dropped this connection, the send would fail here; MSG_NOSIGNAL makes that
    // an error value instead of a SIGPIPE that ends the test program.
    ASSERT_EQ(::send(later, request.data() + half, size_t(rest), MSG_NOSIGNAL), rest);
    ::shutdown(later, SHUT_WR);
    EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }));
    ::close(later);
    for (int fd : churn)
        ::close(fd);
}

// Same-user clients hold every place for a request under way, each with one
// byte sent and renewed before it times out: a later start accepted before it
// has written is still heard.
TEST_F(InstanceGuardTest, HeldRequestsDoNotPushOutALaterStart) {
    LocalSocketInstanceGuard first(folder());
    int requests = 0;
    first.onActivateRequest([&] { ++requests; });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    std::vector<int> holders;
    for (int i = 0; i < 4; ++i) {
        const int fd = connectRaw(socketPath());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, "z", 1, MSG_NOSIGNAL), 1);
        holders.push_back(fd);
        processEventsUntil([] { return false; }, 20);
    }
    const int later = connectRaw(socketPath());
    ASSERT_GE(later, 0);
    // Accepted with nothing sent yet.
    processEventsUntil([] { return false; }, 50);
    const std::string request(kActivateRequest);
    ASSERT_EQ(::send(later, request.data(), request.size(), MSG_NOSIGNAL), ssize_t(request.size()));
    ::shutdown(later, SHUT_WR);
    EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }));
    ::close(later);
    for (int fd : holders)
        ::close(fd);
}

// Accepting fails while no descriptor is free; the listener stays and takes
// the waiting start once descriptors are there again.
TEST_F(InstanceGuardTest, AcceptErrorsAreSurvived) {
    if (!zelk::test::kNoNewFilesPossible) GTEST_SKIP() << "the sanitizers need free descriptors";
    LocalSocketInstanceGuard first(folder());
    int requests = 0;
    first.onActivateRequest([&] { ++requests; });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    const std::string request(kActivateRequest);
    const int client = connectRaw(socketPath());
    ASSERT_GE(client, 0);
    // The client sends and closes before the event loop has run, so the whole request waits in the
    // listener's queue and can still be read once accepting works again.
    ASSERT_EQ(::send(client, request.data(), request.size(), MSG_NOSIGNAL),
              ssize_t(request.size()));
    ::close(client);
    {
        const zelk::test::ScopedNoNewFiles full;
        // The condition never holds, so this runs the event loop for the full time while accepting
        // cannot succeed.
        processEventsUntil([] { return false; }, 500);
    }
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }));
    // A second start shows that the listener itself survived, and not just the one connection
    // already queued.
    LocalSocketInstanceGuard later(folder());
    EXPECT_FALSE(later.tryBecomePrimary(kTitle));
    EXPECT_TRUE(processEventsUntil([&] { return requests == 2; }));
}

// The socket file removed (a clean-up of the runtime folder) or replaced: the
// first instance makes it again and is found by the next start.
TEST_F(InstanceGuardTest, LostListenerIsMadeAgain) {
    LocalSocketInstanceGuard first(folder());
    int requests = 0;
    first.onActivateRequest([&] { ++requests; });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    for (bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced by a file" : "removed");
        std::filesystem::remove(socketPath());
        if (replaced) zelk::test::writeBytes(socketPath(), "x");
        // Asking for a socket and not just for any file matters in the second round, where the
        // plain file stands at the path from the start.
        ASSERT_TRUE(
            processEventsUntil([&] { return std::filesystem::is_socket(socketPath()); }, 6000));
        LocalSocketInstanceGuard later(folder());
        EXPECT_FALSE(later.tryBecomePrimary(kTitle));
        // n is fixed when the lambda is made, one above the count at that moment. Comparing with
        // requests + 1 inside the body could never hold.
        EXPECT_TRUE(processEventsUntil([&, n = requests + 1] { return requests == n; }));
    }
}

// A client that connects and says nothing is hung up on after a short time.
TEST_F(InstanceGuardTest, SilentClientIsHungUpOn) {
    LocalSocketInstanceGuard first(folder());
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    // Unlike sendAndWaitForHangUp, this client leaves its writing side open, so no end of input
    // tells the guard that the message is over.
    const int client = connectRaw(socketPath());
    ASSERT_GE(client, 0);
    ::send(client, "zelk", 4, MSG_NOSIGNAL);
    EXPECT_TRUE(processEventsUntil(
        [client] {
            char byte;
            const ssize_t got = ::recv(client, &byte, 1, MSG_DONTWAIT);
            return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        },
        3000));
    ::close(client);
}

TEST_F(InstanceGuardTest, ThrowingHandlerLosesOnlyThatRequest) {
    LocalSocketInstanceGuard first(folder());
    int requests = 0;
    first.onActivateRequest([&] {
        // Counted before the throw, so the test can see that the handler ran. The second round
        // then shows that the guard still listens after the first exception.
        ++requests;
        throw std::runtime_error("window gone");
    });
    ASSERT_TRUE(first.tryBecomePrimary(kTitle));
    for (int start = 1; start <= 2; ++start) {
        LocalSocketInstanceGuard later(folder());
        EXPECT_FALSE(later.tryBecomePrimary(kTitle));
        EXPECT_TRUE(processEventsUntil([&] { return requests == start; }));
    }
}

// Without a trusted runtime folder the guard meets other starts in a private
// folder under the temp folder; one it cannot trust means no guard at all
// rather than a guard another user could answer.
class InstanceGuardDefaultFolderTest : public ::testing::Test {
protected:
    void SetUp() override { zelk::test::qtApp(); }

    // The folder the guard is expected to make for itself. The effective user id in its name keeps
    // users who share one temp folder apart.
    std::string own() const { return temp.file("zelkmusic-" + std::to_string(::geteuid())); }

    zelk::test::TempFolder temp;
    // Must stay below temp: members are built in the order of their declaration, and this one
    // reads temp's path.
    zelk::test::ScopedEnv tmpdir{"TMPDIR", temp.path().string()};
};

TEST_F(InstanceGuardDefaultFolderTest, PrivateFolderUnderTempWhenTheRuntimeFolderIsMissingOrOpen) {
    const std::string open = temp.file("open-runtime");
    std::filesystem::create_directory(open);
    // Set in a step of its own because the umask narrows the mode a folder is created with.
    std::filesystem::permissions(open, std::filesystem::perms::all);
    // An empty value, a relative path and a folder open to everyone are all unfit, and each must
    // lead to the private folder under TMPDIR.
    for (const char* runtime : {"", "relative", open.c_str()}) {
        SCOPED_TRACE(runtime);
        const zelk::test::ScopedEnv env("XDG_RUNTIME_DIR", runtime);
        LocalSocketInstanceGuard first;
        int requests = 0;
        first.onActivateRequest([&] { ++requests; });
        ASSERT_TRUE(first.tryBecomePrimary(kTitle));
        LocalSocketInstanceGuard later;
        EXPECT_FALSE(later.tryBecomePrimary(kTitle));
        EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }));

        using std::filesystem::perms;
        EXPECT_EQ(std::filesystem::status(own()).permissions(), perms::owner_all);
        EXPECT_TRUE(std::filesystem::exists(instanceSocketPath(own(), kTitle)));
        // The refused folder must not even get a lock file.
        EXPECT_TRUE(std::filesystem::is_empty(open));
    }
}

TEST_F(InstanceGuardDefaultFolderTest, UntrustedTempFolderMeansNoGuard) {
    const zelk::test::ScopedEnv noRuntime("XDG_RUNTIME_DIR");
    const std::string elsewhere = temp.file("elsewhere");
    std::filesystem::create_directory(elsewhere);
    // The link's target is open to its owner only, so in the second round the link itself is the
    // one thing left to refuse.
    std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_all);

    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "open to all");
        std::filesystem::remove_all(own());
        if (link) {
            std::filesystem::create_directory_symlink(elsewhere, own());
        } else {
            std::filesystem::create_directory(own());
            std::filesystem::permissions(own(), std::filesystem::perms::all);
        }
        LocalSocketInstanceGuard first;
        ASSERT_TRUE(first.tryBecomePrimary(kTitle));
        LocalSocketInstanceGuard second;
        // Both starts count as first: with no place to meet they do not see each other, and the
        // program still starts.
        EXPECT_TRUE(second.tryBecomePrimary(kTitle));
        // In the link round this looks through the link, so it also shows that nothing was written
        // into the target.
        EXPECT_TRUE(std::filesystem::is_empty(own()));
    }
}

} // namespace
