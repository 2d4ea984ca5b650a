#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "app/StartUpHandlers.h"

namespace zelk {

class TPlor;

// The main window's start: its creation, the deferred start-up (keys, the
// windows shown, the last session brought back) and the paths given to the
// program, which win over the restored list.
class StartUp final : public StartUpHandlers {
public:
    explicit StartUp(TPlor& plor) : plor_(plor) {}

    void FormCreate() override;
    void ProgramLoadTimer() override;
    void OpenGivenPaths(const std::vector<std::string>& paths, std::size_t leftOut) override;

private:
    void restoreLastSession();
    void openGivenBatch(const std::vector<std::string>& paths, std::size_t leftOut);

    TPlor& plor_;
    std::vector<std::string> givenPaths_;
    std::size_t givenLeftOut_ = 0;
    bool openingGiven_ = false;
};

} // namespace zelk
