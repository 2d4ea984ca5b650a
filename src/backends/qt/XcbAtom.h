#pragma once
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zelk::qt {

// A reply of xcb's: the caller frees it with the C library's free.
template <class T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

enum class AtomLookup {
    Intern,       // the server makes the atom if it has none of that name yet
    OnlyExisting, // XCB_ATOM_NONE when nobody has named it yet
};

// One round trip; XCB_ATOM_NONE when the server gives no answer.
inline xcb_atom_t XcbAtom(xcb_connection_t* c, const char* name,
                          AtomLookup lookup = AtomLookup::Intern) {
    const auto cookie = xcb_intern_atom(c, lookup == AtomLookup::OnlyExisting ? 1 : 0,
                                        static_cast<std::uint16_t>(std::strlen(name)), name);
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                  &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

} // namespace zelk::qt
