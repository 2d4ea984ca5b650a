#pragma once
#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace zelk {

// the track properties dialog; created hidden at start-up and kept until the end.
class TInfoTrack : public TForm {
public:
    explicit TInfoTrack(Application& app);
    ~TInfoTrack() override;
};

} // namespace zelk
