#pragma once

namespace zelk {

// What the player does when the list ends: the items of the options dialog's
// group "При окончании списка", in their order.
enum class EndOfList : int {
    Nothing = 0, // "Ничего не делать"
    ToStart = 1, // "Переводить в начало"
    Repeat = 2,  // "Повторять список"
    Close = 3,   // "Закрывать проигрыватель"
};

constexpr int ItemOf(EndOfList choice) {
    return static_cast<int>(choice);
}

} // namespace zelk
