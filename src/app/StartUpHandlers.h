#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace zelk {

// The main window's start: its creation, the deferred start-up once all six
// windows exist, and the paths the program was given or handed over.
class StartUpHandlers {
public:
    virtual ~StartUpHandlers() = default;
    virtual void FormCreate() = 0;
    virtual void ProgramLoadTimer() = 0;
    virtual void OpenGivenPaths(const std::vector<std::string>& paths, std::size_t leftOut) = 0;
};

} // namespace zelk
