#pragma once
#include "app/ShutdownHandlers.h"

namespace zelk {

class TPlor;

// The end of the program, run once whichever way it comes: the exit command,
// the main window's close and the question before it, the session's end.
class Shutdown final : public ShutdownHandlers {
public:
    explicit Shutdown(TPlor& plor) : plor_(plor) {}

    void ExitExecute() override;
    void ExitAgreed() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(TCloseAction& action) override;
    void SessionEnding() override;

private:
    TPlor& plor_;
    // The end of the program runs once, whichever way it comes.
    bool ending_ = false;
    // A close query that is asking the user answers further queries with "no".
    bool confirmingClose_ = false;
    // The user has just agreed to the exit: the close query does not ask again.
    bool exitConfirmed_ = false;
};

} // namespace zelk
