#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GlobalHotKeys.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

class QSocketNotifier;

namespace zelk::linux_backend {

// System-wide keys on X11: a passive grab of each key on the root window, once
// for every combination of Num Lock, Caps Lock and Scroll Lock, so that a key
// works whatever lock is on. The connection is its own, so the keys do not
// depend on any window of the program; its socket wakes the loop only when the
// server has something to say. X errors are answers here, never the end of
// the program: a key held by another client is simply not had.
class X11GlobalHotKeys : public QObject, public platform::GlobalHotKeys {
public:
    // An empty display name means $DISPLAY. Without a server it holds nothing.
    explicit X11GlobalHotKeys(const std::string& display = {});
    ~X11GlobalHotKeys() override;

    bool connected() const;

    bool registerHotKey(int id, int virtualKey) override;
    void unregisterHotKey(int id) override;
    void onHotKey(std::function<void(int id)> handler) override;

    // The lock-modifier combinations every key is grabbed with (0 included).
    const std::vector<std::uint16_t>& lockCombinations() const { return lockCombos_; }
    // The X key codes an id holds.
    std::vector<std::uint8_t> keyCodesOf(int id) const;

private:
    struct Held {
        int virtualKey;
        std::vector<std::uint8_t> codes;
    };
    void findLockMasks();
    std::uint16_t maskOfKeySym(std::uint32_t keysym);
    void ungrab(const std::vector<std::uint8_t>& codes);
    void readEvents();
    void handle(const xcb_generic_event_t& event);
    void scheduleRead();
    void sync();

    xcb_connection_t* conn_ = nullptr;
    std::uint32_t root_ = 0;
    xcb_key_symbols_t* syms_ = nullptr;
    std::uint16_t numLockMask_ = 0;
    std::vector<std::uint16_t> lockCombos_;
    std::map<int, Held> held_;
    std::function<void(int)> handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace zelk::linux_backend
