#pragma once
#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace zelk {

// the mini player; created hidden at start-up and kept until the end.
class TMiniPlayer : public TForm {
public:
    explicit TMiniPlayer(Application& app);
    ~TMiniPlayer() override;
};

} // namespace zelk
