#pragma once
#include "toolkit/Form.h"

namespace zelk {

// The end of the program, whichever way it comes: the exit command, the main
// window's close (and the question before it), the end of the session.
class ShutdownHandlers {
public:
    virtual ~ShutdownHandlers() = default;
    virtual void ExitExecute() = 0;
    // Exits as the exit button does, without asking: the user has just agreed.
    virtual void ExitAgreed() = 0;
    virtual void FormCloseQuery(bool& canClose) = 0;
    virtual void FormClose(TCloseAction& action) = 0;
    virtual void SessionEnding() = 0;
};

} // namespace zelk
