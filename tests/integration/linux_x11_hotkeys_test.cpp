/*
 * Checks the global hot keys against a private X server, and the tables between virtual-key codes
 * and X keysyms without one. A key must be grabbed once for every state of the lock keys, because
 * X matches modifiers exactly. The tests see those grabs from outside: a second client asks for
 * the same key, and the server refuses while the player holds it. Presses are sent with xdotool
 * and come back as ids through the event loop.
 */
#include "backends/linux/X11GlobalHotKeys.h"
#include "backends/linux/X11KeySyms.h"
#include "private_x_server.h"
#include "qt_app_fixture.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using zelk::linux_backend::keySymsOfVirtualKey;
using zelk::linux_backend::virtualKeyOfKeySym;
using zelk::linux_backend::X11GlobalHotKeys;
using zelk::test::PrivateXServer;
using zelk::test::processEventsUntil;

// Every code the key-name table names, the pad's operators and the media keys.
std::vector<int> namedCodes() {
    std::vector<int> codes{8,   9,   13,  27,  32,  45,  46,  106, 107,
                           109, 173, 174, 175, 176, 177, 178, 179};
    for (int c = 33; c <= 40; ++c)
        codes.push_back(c);
    for (int c = 48; c <= 57; ++c)
        codes.push_back(c);
    for (int c = 65; c <= 90; ++c)
        codes.push_back(c);
    for (int c = 96; c <= 105; ++c)
        codes.push_back(c);
    for (int c = 112; c <= 135; ++c)
        codes.push_back(c);
    return codes;
}

TEST(X11KeySyms, EveryNamedCodeRoundTrips) {
    for (int vk : namedCodes()) {
        // A code may stand for several keysyms, and each of them must lead back to that same code.
        const auto syms = keySymsOfVirtualKey(vk);
        ASSERT_FALSE(syms.empty()) << vk;
        for (auto sym : syms)
            EXPECT_EQ(virtualKeyOfKeySym(sym), vk)
                << "vk " << vk << " keysym 0x" << std::hex << sym;
    }
}

TEST(X11KeySyms, PadKeysFollowNumLockAndLettersIgnoreCase) {
    // The pad's middle key sends KP_5 with Num Lock and KP_Begin without, so it yields 101 or 12.
    // A Cyrillic letter has no code and gives 0.
    struct {
        unsigned sym;
        int vk;
    } cases[] = {{XK_KP_5, 101},   {XK_KP_0, 96},      {XK_KP_Begin, 12}, {XK_KP_Up, 38},
                 {XK_KP_Home, 36}, {XK_KP_Delete, 46}, {XK_A, 65},        {XK_Cyrillic_a, 0}};
    for (auto& c : cases)
        EXPECT_EQ(virtualKeyOfKeySym(c.sym), c.vk) << std::hex << c.sym;
    using zelk::linux_backend::x11KeyCodeByPlace;
    // These are X key codes of places on the keyboard, whatever letter the layout puts there. X
    // key codes start at 8, so the 0 for a code without a place cannot be mistaken for a key.
    EXPECT_EQ(x11KeyCodeByPlace('Q'), 24);
    EXPECT_EQ(x11KeyCodeByPlace('M'), 58);
    EXPECT_EQ(x11KeyCodeByPlace('0'), 19);
    EXPECT_EQ(x11KeyCodeByPlace(112), 0);
}

// A second client on the same server.
class OtherClient {
public:
    explicit OtherClient(const std::string& display) {
        // Grabs clash only between clients, so this needs a connection of its own.
        conn_ = xcb_connect(display.c_str(), nullptr);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        syms_ = xcb_key_symbols_alloc(conn_);
    }
    ~OtherClient() {
        xcb_key_symbols_free(syms_);
        xcb_disconnect(conn_);
    }
    // The first key code that carries the keysym, or 0 when no key does. The list belongs to the
    // caller and is freed here.
    xcb_keycode_t code(unsigned keysym) {
        std::unique_ptr<xcb_keycode_t, decltype(&std::free)> c(
            xcb_key_symbols_get_keycode(syms_, keysym), &std::free);
        return c ? c.get()[0] : 0;
    }
    // Whether a grab of the key with these modifiers is granted.
    bool grab(unsigned keysym, uint16_t mods) {
        // The checked form waits for the server's answer. Null means the grab was granted; a
        // combination held by another client comes back as an error.
        auto cookie = xcb_grab_key_checked(conn_, 0, root_, mods, code(keysym), XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC);
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(conn_, cookie), &std::free);
        return !error;
    }
    void ungrab(unsigned keysym, uint16_t mods) {
        xcb_ungrab_key(conn_, code(keysym), root_, mods);
        // The request has no reply to wait for, so it is flushed to send it now.
        xcb_flush(conn_);
    }

private:
    xcb_connection_t* conn_;
    xcb_window_t root_;
    xcb_key_symbols_t* syms_;
};

class X11HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without Xvfb skips the tests, but an installed one that does not start is a
        // failure.
        if (!server.installed()) GTEST_SKIP() << "no Xvfb";
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    }
    PrivateXServer server;
};

TEST_F(X11HotKeysTest, EveryLockCombinationIsHeldAndReleasedAtTheEnd) {
    // Held by pointer so that the test can end it midway and see what its destructor releases.
    auto keys = std::make_unique<X11GlobalHotKeys>(server.display());
    ASSERT_TRUE(keys->connected());
    // Caps Lock and Num Lock at least: 0, Lock, NumLock, both.
    const auto combos = keys->lockCombinations();
    ASSERT_GE(combos.size(), 4u);
    ASSERT_TRUE(keys->registerHotKey(15, 179));
    ASSERT_TRUE(keys->registerHotKey(0xF0001, 101));
    OtherClient other(server.display());
    for (uint16_t mods : combos) {
        // A refused grab is the proof that the player holds this key in this lock state.
        EXPECT_FALSE(other.grab(XF86XK_AudioPlay, mods)) << "mods " << mods;
        EXPECT_FALSE(other.grab(XK_KP_5, mods)) << "mods " << mods;
    }
    // Other modifiers are not the player's.
    EXPECT_TRUE(other.grab(XK_KP_5, XCB_MOD_MASK_CONTROL));

    // Only this id is given up; the Play key stays held until reset().
    keys->unregisterHotKey(0xF0001);
    EXPECT_TRUE(other.grab(XK_KP_5, 0));
    keys.reset();
    for (uint16_t mods : combos)
        EXPECT_TRUE(other.grab(XF86XK_AudioPlay, mods)) << "released at the end, mods " << mods;
}

TEST_F(X11HotKeysTest, AKeyAnotherClientHoldsIsSkippedAndTheRestWork) {
    OtherClient other(server.display());
    // The other client takes just one lock state of the key. Registration needs all of them, so
    // this one clash refuses the whole hot key.
    ASSERT_TRUE(other.grab(XK_KP_2, XCB_MOD_MASK_LOCK));
    X11GlobalHotKeys keys(server.display());
    EXPECT_FALSE(keys.registerHotKey(0xF0002, 98));
    EXPECT_TRUE(keys.keyCodesOf(0xF0002).empty());
    // The combinations it did get were given back.
    other.ungrab(XK_KP_2, XCB_MOD_MASK_LOCK);
    // No lock at all was never the other client's state, so a grab granted here shows that nothing
    // stayed behind from the failed registration.
    EXPECT_TRUE(other.grab(XK_KP_2, 0));
    // The same key twice in the program, and keys the keyboard lacks.
    EXPECT_TRUE(keys.registerHotKey(0xF0003, 99));
    // Key 99 already belongs to 0xF0003, so a second id cannot have it.
    EXPECT_FALSE(keys.registerHotKey(0xF0004, 99));
    EXPECT_FALSE(keys.registerHotKey(0xF0005, 0));
    // An id in use is refused for another key as well; it must be unregistered first.
    EXPECT_FALSE(keys.registerHotKey(0xF0003, 100));
    // Refused grabs are ordinary errors and must not cost the connection.
    EXPECT_TRUE(keys.connected());
}

TEST_F(X11HotKeysTest, PressesArriveByIdWhateverLockIsOn) {
    X11GlobalHotKeys keys(server.display());
    std::vector<int> ids;
    keys.onHotKey([&](int id) { ids.push_back(id); });
    ASSERT_TRUE(keys.registerHotKey(240, 176));
    ASSERT_TRUE(keys.registerHotKey(0xF0007, 107));
    ASSERT_TRUE(keys.registerHotKey(0xF0001, 101));

    ASSERT_TRUE(server.xdotool({"key", "XF86AudioNext"}));
    ASSERT_TRUE(processEventsUntil([&] { return ids.size() == 1; }));
    // Caps Lock is pressed before and after, so the plus key arrives with the lock on and the
    // state is back to off for what follows.
    ASSERT_TRUE(server.xdotool({"key", "Caps_Lock", "KP_Add", "Caps_Lock"}));
    ASSERT_TRUE(processEventsUntil([&] { return ids.size() == 2; }));
    EXPECT_EQ(ids, (std::vector<int>{240, 0xF0007}));

    // The pad's 5 is a digit only with Num Lock on (Xvfb starts with it off).
    for (const char* key : {"KP_Begin", "Num_Lock", "KP_5", "XF86AudioNext"})
        ASSERT_TRUE(server.xdotool({"key", key}));
    ASSERT_TRUE(processEventsUntil([&] { return ids.size() >= 4; }));
    // The extra 200 ms let a surplus press arrive, such as one wrongly reported for KP_Begin,
    // before the ids are compared.
    processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(ids, (std::vector<int>{240, 0xF0007, 0xF0001, 240}));
}

TEST(X11HotKeys, WithoutAServerNothingIsHeldAndNothingFails) {
    zelk::test::qtApp();
    // No server answers at this display, so the object is made unconnected; registering then
    // returns false and unregistering an unknown id does nothing.
    X11GlobalHotKeys keys(":999999");
    EXPECT_FALSE(keys.connected());
    EXPECT_FALSE(keys.registerHotKey(15, 179));
    keys.unregisterHotKey(15);
}

} // namespace
