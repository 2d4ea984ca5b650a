#pragma once
#include <functional>
#include <string>

namespace zelk::platform {

// System-wide keys: a registered key reaches the program whatever window has
// the focus. Keys are virtual-key codes without modifiers; ids are the
// program's own.
class GlobalHotKeys {
public:
    virtual ~GlobalHotKeys() = default;

    // False when the key cannot be had (held by another program, a key the
    // keyboard lacks, an id or key already in use here); nothing is then held.
    virtual bool registerHotKey(int id, int virtualKey) = 0;
    // Releases the id's key; an id that holds nothing is ignored.
    virtual void unregisterHotKey(int id) = 0;
    // The handler runs on the event loop, once per press, in arrival order.
    virtual void onHotKey(std::function<void(int id)> handler) = 0;
    // What the id's key does, in the user's words, for desktops that list the
    // keys to the user (the portal's shortcut settings); told before the key
    // is registered. Others need no text.
    virtual void describeHotKey(int /*id*/, const std::string& /*text*/) {}
};

} // namespace zelk::platform
