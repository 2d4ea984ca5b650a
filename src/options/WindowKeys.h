#pragma once
#include "app/WindowKeyHandlers.h"

namespace zelk {

class TPlor;

// The window keys, bound in the options dialog's code fields.
class WindowKeys final : public WindowKeyHandlers {
public:
    explicit WindowKeys(TPlor& plor) : plor_(plor) {}
    void MainKeyDown(int& key) override;
    void MainKeyUp(int& key) override;
    void ListKeyUp(int& key) override;

private:
    TPlor& plor_;
};

} // namespace zelk
