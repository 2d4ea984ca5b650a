#pragma once
#include <string>

namespace zelk::platform {

// Where the running executable lives; the settings files sit beside it.
class ExecutablePath {
public:
    virtual ~ExecutablePath() = default;

    // The executable's full path.
    virtual std::string path() const = 0;
    // Its folder, ending in '/', so that a file name can be appended directly.
    virtual std::string folder() const = 0;
};

} // namespace zelk::platform
