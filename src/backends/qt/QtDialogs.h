#pragma once
#include <QStringList>

#include "platform/Dialogs.h"

namespace zelk::qt {

// Modal boxes and file, folder and colour dialogs. Each runs a nested loop,
// so timers go on firing while it is open. Needs a QApplication.
class QtDialogs : public platform::Dialogs {
public:
    platform::MsgResult messageBox(const std::string& text, const std::string& caption,
                                   platform::MsgButtons buttons, platform::MsgIcon icon) override;
    std::optional<std::vector<std::string>>
    openFiles(const platform::FileDialogRequest& req) override;
    std::optional<std::string> saveFile(const platform::FileDialogRequest& req) override;
    std::optional<std::string> selectFolder(const std::string& title,
                                            const std::string& initialDir) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
};

// The name filters of a file dialog: "name (*.a *.b)" for each filter.
QStringList nameFilters(const std::vector<platform::FileFilter>& filters);

} // namespace zelk::qt
