#pragma once
#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace zelk {

// the about box; created hidden at start-up and kept until the end.
class TInfo : public TForm {
public:
    explicit TInfo(Application& app);
    ~TInfo() override;
};

} // namespace zelk
