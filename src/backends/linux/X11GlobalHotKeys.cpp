#include "backends/linux/X11GlobalHotKeys.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "backends/linux/X11KeySyms.h"
#include "platform/KeyCodes.h"

namespace zelk::linux_backend {
namespace {

template <class T> struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <class T> using XcbPtr = std::unique_ptr<T, FreeDeleter<T>>;

} // namespace

X11GlobalHotKeys::X11GlobalHotKeys(const std::string& display) {
    int screenNumber = 0;
    conn_ = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    if (xcb_connection_has_error(conn_)) {
        xcb_disconnect(conn_);
        conn_ = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(conn_);
        conn_ = nullptr;
        return;
    }
    root_ = it.data->root;
    syms_ = xcb_key_symbols_alloc(conn_);
    findLockMasks();
    notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
}

X11GlobalHotKeys::~X11GlobalHotKeys() {
    notifier_.reset();
    if (!conn_) return;
    for (auto& [id, held] : held_)
        ungrab(held.codes);
    if (connected()) sync();
    if (syms_) xcb_key_symbols_free(syms_);
    xcb_disconnect(conn_);
}

bool X11GlobalHotKeys::connected() const {
    return conn_ && !xcb_connection_has_error(conn_);
}

std::uint16_t X11GlobalHotKeys::maskOfKeySym(std::uint32_t keysym) {
    XcbPtr<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(syms_, keysym));
    if (!codes) return 0;
    XcbPtr<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(conn_, xcb_get_modifier_mapping(conn_), nullptr));
    if (!map) return 0;
    const xcb_keycode_t* mods = xcb_get_modifier_mapping_keycodes(map.get());
    const int perMod = map->keycodes_per_modifier;
    for (int mod = 0; mod < 8; ++mod)
        for (int k = 0; k < perMod; ++k)
            for (const xcb_keycode_t* c = codes.get(); *c; ++c)
                if (mods[mod * perMod + k] == *c) return static_cast<std::uint16_t>(1u << mod);
    return 0;
}

// Num Lock and Scroll Lock sit on whichever modifier the server maps them to
// (often Mod2 and none); Caps Lock is always Lock.
void X11GlobalHotKeys::findLockMasks() {
    numLockMask_ = maskOfKeySym(XK_Num_Lock);
    const std::uint16_t scroll = maskOfKeySym(XK_Scroll_Lock);
    const std::uint16_t locks[] = {XCB_MOD_MASK_LOCK, numLockMask_, scroll};
    std::set<std::uint16_t> combos;
    for (unsigned bits = 0; bits < 8; ++bits) {
        std::uint16_t m = 0;
        for (unsigned i = 0; i < 3; ++i)
            if (bits & (1u << i)) m |= locks[i];
        combos.insert(m);
    }
    lockCombos_.assign(combos.begin(), combos.end());
}

bool X11GlobalHotKeys::registerHotKey(int id, int virtualKey) {
    if (!connected() || held_.count(id)) return false;
    std::vector<std::uint8_t> codes;
    for (std::uint32_t sym : keySymsOfVirtualKey(virtualKey)) {
        XcbPtr<xcb_keycode_t> found(xcb_key_symbols_get_keycode(syms_, sym));
        for (const xcb_keycode_t* c = found.get(); c && *c; ++c)
            if (std::find(codes.begin(), codes.end(), *c) == codes.end()) codes.push_back(*c);
    }
    // A keymap with only, say, a Cyrillic group still has the key in its place.
    if (codes.empty())
        if (std::uint8_t byPlace = x11KeyCodeByPlace(virtualKey)) codes.push_back(byPlace);
    if (codes.empty()) return false;
    // A key this program already holds under another id is not had twice.
    for (auto& [other, held] : held_)
        for (std::uint8_t c : held.codes)
            if (std::find(codes.begin(), codes.end(), c) != codes.end()) return false;

    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint8_t code : codes)
        for (std::uint16_t mods : lockCombos_)
            cookies.push_back(xcb_grab_key_checked(conn_, 0, root_, mods, code, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
    bool ok = true;
    for (xcb_void_cookie_t cookie : cookies) {
        // BadAccess: another client holds the key with one of the combinations.
        XcbPtr<xcb_generic_error_t> error(xcb_request_check(conn_, cookie));
        if (error) ok = false;
    }
    if (ok)
        held_[id] = Held{virtualKey, std::move(codes)};
    else
        ungrab(codes);
    sync();
    scheduleRead();
    return ok;
}

void X11GlobalHotKeys::unregisterHotKey(int id) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    if (connected()) {
        ungrab(it->second.codes);
        sync();
    }
    held_.erase(it);
    scheduleRead();
}

// Releases only this client's own grabs; another client's stay as they are.
void X11GlobalHotKeys::ungrab(const std::vector<std::uint8_t>& codes) {
    for (std::uint8_t code : codes)
        for (std::uint16_t mods : lockCombos_)
            xcb_ungrab_key(conn_, code, root_, mods);
}

void X11GlobalHotKeys::onHotKey(std::function<void(int)> handler) {
    handler_ = std::move(handler);
}

std::vector<std::uint8_t> X11GlobalHotKeys::keyCodesOf(int id) const {
    auto it = held_.find(id);
    return it == held_.end() ? std::vector<std::uint8_t>{} : it->second.codes;
}

// Once this returns, the server has done what was sent: a key given back is
// free for the next client that asks.
void X11GlobalHotKeys::sync() {
    XcbPtr<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
}

// Waiting for a reply may have read events into xcb's queue, where the socket
// no longer tells of them.
void X11GlobalHotKeys::scheduleRead() {
    QMetaObject::invokeMethod(
        this, [this] { readEvents(); }, Qt::QueuedConnection);
}

void X11GlobalHotKeys::readEvents() {
    if (!conn_) return;
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(conn_)})
        handle(*event);
    // The server went away: the keys are gone, the program goes on.
    if (xcb_connection_has_error(conn_) && notifier_) notifier_->setEnabled(false);
}

void X11GlobalHotKeys::handle(const xcb_generic_event_t& event) {
    const std::uint8_t type = event.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        xcb_refresh_keyboard_mapping(syms_, reinterpret_cast<xcb_mapping_notify_event_t*>(
                                                const_cast<xcb_generic_event_t*>(&event)));
        return;
    }
    // Errors of unchecked requests arrive as type 0 and are of no consequence.
    if (type != XCB_KEY_PRESS) return;
    const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
    for (auto& [id, held] : held_) {
        if (std::find(held.codes.begin(), held.codes.end(), press.detail) == held.codes.end())
            continue;
        // The pad's digits are digits only with Num Lock on.
        if (vk::isNumpadDigit(held.virtualKey) && numLockMask_ && !(press.state & numLockMask_))
            return;
        if (handler_) handler_(id);
        return;
    }
}

} // namespace zelk::linux_backend
