#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelk::qt {

// An environment variable's value; empty when it is not set.
using EnvLookup = std::function<std::string(std::string_view name)>;

// The Qt platform to force before the application object exists, or none.
// The frameless windows need X's semantics (placed windows, an attached list,
// root-window key grabs, shapes), so where an X display is reachable (X itself
// or Xwayland) the player runs on xcb, falling back to Wayland should that
// display not answer. A platform the user chose (QT_QPA_PLATFORM, -platform)
// is never overridden.
std::optional<std::string> platformToForce(const EnvLookup& env, std::span<const char* const> args);

} // namespace zelk::qt
