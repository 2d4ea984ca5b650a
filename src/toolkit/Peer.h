#pragma once
#include <memory>

namespace zelk {

// What changed on a control, so its on-screen peer can redraw just that.
enum class Prop {
    Bounds,
    Visible,
    Enabled,
    Hint,
    Text,
    Color,
    Font,
    Items,
    ItemIndex,
    Value,
    Checked,
    Picture,
    Cursor,
    Style,
    Region,
    Focus,
};

// Implemented by a backend for each control it shows.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void changed(Prop what) = 0;
};

// Holds a peer; the control owns it and tells it of changes.
class PeerSlot {
public:
    void set(std::unique_ptr<Peer> peer) { peer_ = std::move(peer); }
    Peer* get() const { return peer_.get(); }
    void notify(Prop what) const {
        if (peer_) peer_->changed(what);
    }

private:
    std::unique_ptr<Peer> peer_;
};

} // namespace zelk
