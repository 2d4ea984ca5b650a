#pragma once

namespace zelk::window_keys {

// The play list's key up: its bindings live with the other window keys.
void ListKeyUp(int& key);

} // namespace zelk::window_keys
