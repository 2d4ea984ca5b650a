#pragma once
#include "app/KeyHintHandlers.h"

namespace zelk {

class TPlor;

// The key names in the main window's and the list's hints and menu captions.
class KeyHints final : public KeyHintHandlers {
public:
    explicit KeyHints(TPlor& plor) : plor_(plor) {}
    void ShowKeyNames() override;

private:
    TPlor& plor_;
};

} // namespace zelk
