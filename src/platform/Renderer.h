#pragma once

namespace zelk {
class TForm;
}

namespace zelk::platform {

// Gives the toolkit's forms their on-screen peers. Headless runs have none.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Called once a form is wholly created; the renderer builds a peer for it and
    // for each of its controls and menus, reading their current state.
    virtual void attach(TForm& form) = 0;
    // Brings the main window forward, restoring it when minimised.
    virtual void bringToFront(TForm& form) = 0;
};

} // namespace zelk::platform
