#pragma once
#include <QStringList>
#include <QWidgetList>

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

// The window a dialog is raised over: the active one, else a shown window that
// stays on top (it covers the rest), else a shown main window; none when the
// program is hidden.
QWidget* dialogOwner(QWidget* active, const QWidgetList& topLevels);
// Whether a dialog must stay on top too, so as not to open beneath a shown
// window of the program that does.
bool dialogStaysOnTop(const QWidgetList& topLevels);

// The name filters of a file dialog: "name (*.a *.b)" for each filter.
QStringList nameFilters(const std::vector<platform::FileFilter>& filters);

} // namespace zelk::qt
