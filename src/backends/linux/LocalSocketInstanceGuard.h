#pragma once
#include "platform/InstanceGuard.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::linux_backend {

// A user-only local socket keyed by the title and the user, with a lock file
// beside it that the first instance holds for its whole life. The lock, not
// the socket, decides who is first: two starts at the same moment cannot both
// win, and a crash leaves nothing in the way of the next start (the kernel
// drops the lock; the stale socket file is replaced).
//
// When no private folder can be found, or the lock cannot be taken for any
// reason other than another instance holding it, the player runs unguarded
// rather than not at all.
class LocalSocketInstanceGuard final : public platform::InstanceGuard {
public:
    // Meets other starts in $XDG_RUNTIME_DIR, or else in a private folder
    // "zelkmusic-<uid>" under the temp folder.
    LocalSocketInstanceGuard();
    // Meets them in this folder, which the caller keeps private to the user.
    explicit LocalSocketInstanceGuard(std::string folder);
    ~LocalSocketInstanceGuard() override;

    // Decides once; later calls give the first answer. The application
    // object must exist: the first instance listens on its event loop.
    using platform::InstanceGuard::tryBecomePrimary;
    bool tryBecomePrimary(std::string_view title, const std::vector<std::string>& paths) override;
    // A handler that throws loses only that request.
    void onActivateRequest(std::function<void()> handler) override;
    void onOpenRequest(OpenHandler handler) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Where the socket for this title lives; the lock file is this path + ".lock".
std::string instanceSocketPath(const std::string& folder, std::string_view title);

// The whole of what a later start sends before it hangs up: this line, then
// "left out N\n" when N paths did not fit, then each path it hands over ended
// by a zero byte. Anything else, an empty path or more than kMaxRequestBytes in
// all, is ignored. The bound keeps a flood of clients within a few tens of MB;
// it holds tens of thousands of paths.
inline constexpr std::string_view kActivateRequest = "zelkmusic activate\n";
inline constexpr std::string_view kLeftOutLine = "left out ";
inline constexpr std::size_t kMaxRequestBytes = 8 * 1024 * 1024;

struct ActivateRequest {
    std::vector<std::string> paths;
    std::size_t leftOut = 0;
    bool operator==(const ActivateRequest&) const = default;
};

// The request with as many of these paths as fit, in order, and the count of
// the rest; an empty path or one holding a zero byte is left out unsaid.
std::string encodeActivateRequest(const std::vector<std::string>& paths,
                                  std::size_t maxBytes = kMaxRequestBytes);
// The paths of a whole request; nothing when it is not one.
std::optional<ActivateRequest> decodeActivateRequest(std::string_view received);

} // namespace zelk::linux_backend
