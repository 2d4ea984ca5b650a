#pragma once
#include "app/ListFileCommands.h"

namespace zelk {

// The main window's and the tray's "Открыть список" and "Сохранить список":
// the play-list window's own dialogs, the counter refreshed per track.
class ListFileMenu final : public ListFileCommands {
public:
    void OpenList() override;
    void SaveList() override;
};

} // namespace zelk
