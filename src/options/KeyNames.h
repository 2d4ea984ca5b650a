#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zelk {

namespace platform {
class KeyboardNames;
}

// The name shown for a key code: the player's own short names (letters,
// digits, keypad digits as digits, F1-F24, the arrows and editing keys), else
// the keyboard's name for it, else the empty text.
std::string KeyName(int code, const platform::KeyboardNames* keyboard);

// The key code a code field holds: a whole number, or a decimal one cut to a
// whole number. Other text binds no key.
std::optional<int> BindingCode(std::string_view text);

} // namespace zelk
