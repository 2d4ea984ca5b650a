/*
 * Shows modal message, file, folder and colour dialogs and turns the answers into plain platform
 * types. Each call looks at the program's windows anew to find an owner, sets the dialog up, lifts
 * it on top if a shown window stays there, and only then runs it. No state is kept between calls.
 * A cancelled file, folder or colour dialog gives an empty optional, while the message box names
 * the button.
 */
#include "backends/qt/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "backends/qt/QtColors.h"

namespace zelk::qt {
namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QMessageBox::Icon boxIcon(platform::MsgIcon icon) {
    switch (icon) {
    case platform::MsgIcon::Information:
        return QMessageBox::Information;
    case platform::MsgIcon::Question:
        return QMessageBox::Question;
    case platform::MsgIcon::Warning:
        return QMessageBox::Warning;
    case platform::MsgIcon::Error:
        return QMessageBox::Critical;
    case platform::MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A window of ours the user can see: not a menu, tip or a hidden one.
bool shownWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

// Dialogs sit over the window the user works in, and take its look.
QWidget* dialogParent() {
    return dialogOwner(QApplication::activeWindow(), QApplication::topLevelWidgets());
}

// Transient for its owner and, beside a window that stays on top, on top as
// well: a window manager stacks a transient over its owner only within the
// owner's layer.
void placeOver(QWidget& dialog) {
    // Looks at all shown windows, not just the owner. It must run before the dialog is shown, as
    // changing a window flag hides a visible widget.
    if (dialogStaysOnTop(QApplication::topLevelWidgets()))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void prepare(QFileDialog& dialog, const platform::FileDialogRequest& req) {
    // Qt's own dialog: the same look and behaviour (default suffix, overwrite
    // prompt) on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!req.title.empty()) dialog.setWindowTitle(q(req.title));
    // A folder that does not exist is passed over, and the dialog starts where Qt would.
    if (!req.initialDir.empty() && QFileInfo(q(req.initialDir)).isDir())
        dialog.setDirectory(q(req.initialDir));
    QStringList filters = nameFilters(req.filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from one: 2 picks filters[1], while 0 or a number past the end leaves
        // Qt's own selection.
        int index = req.filterIndex - 1;
        if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    }
    if (!req.fileName.empty()) dialog.selectFile(q(req.fileName));
}

std::vector<std::string> chosenFiles(const QFileDialog& dialog) {
    std::vector<std::string> paths;
    for (const QString& f : dialog.selectedFiles())
        paths.push_back(QDir::toNativeSeparators(f).toStdString());
    return paths;
}

} // namespace

QWidget* dialogOwner(QWidget* active, const QWidgetList& topLevels) {
    // An active popup or tool window is no owner, so the search below goes on without it.
    if (active && shownWindow(active)) return active;
    QWidget* main = nullptr;
    for (QWidget* w : topLevels) {
        if (!shownWindow(w)) continue;
        if (w->windowFlags() & Qt::WindowStaysOnTopHint) return w;
        // Only the first plain window is remembered, and the loop runs on because a later one that
        // stays on top still wins. A dialog that does not stay on top is not taken here.
        if (!main && w->windowType() == Qt::Window) main = w;
    }
    return main;
}

bool dialogStaysOnTop(const QWidgetList& topLevels) {
    for (const QWidget* w : topLevels)
        if (shownWindow(w) && (w->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
    return false;
}

QStringList nameFilters(const std::vector<platform::FileFilter>& filters) {
    // Matches one bracketed group at the very end with the blanks around it: "Audio (old) (*.mp3)"
    // becomes "Audio (old)".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList result;
    for (const auto& f : filters) {
        // The name often repeats its patterns ("Плей-лист (*.ZelkList)"): show them once.
        QString name = q(f.name);
        name.remove(trailingPatterns);
        // "*.mp3; *.ogg;" ends up as "*.mp3" and "*.ogg": the empty last part is skipped and the
        // blank trimmed below.
        QStringList patterns = q(f.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        // A filter without patterns matches everything: "All files" becomes "All files (*)".
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        // Both values go in with one arg() call, so a "%2" in the name is not taken for a
        // placeholder.
        result << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
    }
    return result;
}

platform::MsgResult QtDialogs::messageBox(const std::string& text, const std::string& caption,
                                          platform::MsgButtons buttons, platform::MsgIcon icon) {
    QMessageBox box(boxIcon(icon), q(caption), q(text), QMessageBox::NoButton, dialogParent());
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == platform::MsgButtons::OKCancel) {
        cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    } else {
        // With OK alone, Escape or closing the box counts as OK; with two buttons it counts as
        // Cancel.
        box.setEscapeButton(ok);
    }
    box.setDefaultButton(ok);
    placeOver(box);
    box.exec();
    return box.clickedButton() == ok ? platform::MsgResult::OK : platform::MsgResult::Cancel;
}

std::optional<std::vector<std::string>>
QtDialogs::openFiles(const platform::FileDialogRequest& req) {
    QFileDialog dialog(dialogParent());
    prepare(dialog, req);
    placeOver(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Multiple selection takes existing files whatever mustExist says; AnyFile also accepts a
    // typed name that does not exist.
    dialog.setFileMode(req.multiSelect ? QFileDialog::ExistingFiles
                       : req.mustExist ? QFileDialog::ExistingFile
                                       : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    auto paths = chosenFiles(dialog);
    // The caller gets at least one path or no value, never an empty list.
    if (paths.empty()) return std::nullopt;
    return paths;
}

std::optional<std::string> QtDialogs::saveFile(const platform::FileDialogRequest& req) {
    QFileDialog dialog(dialogParent());
    prepare(dialog, req);
    placeOver(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds it only to a name without a suffix: "list" with "txt" becomes "list.txt".
    if (!req.defaultExt.empty()) dialog.setDefaultSuffix(q(req.defaultExt));
    // Qt's option is the negative of the request's.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !req.overwritePrompt);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    auto paths = chosenFiles(dialog);
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

std::optional<std::string> QtDialogs::selectFolder(const std::string& title,
                                                   const std::string& initialDir) {
    QFileDialog dialog(dialogParent(), q(title), q(initialDir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    // Qt honours this option only in Directory mode, set above.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    placeOver(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    auto paths = chosenFiles(dialog);
    if (paths.empty() || paths.front().empty()) return std::nullopt;
    return paths.front();
}

std::optional<std::uint32_t> QtDialogs::chooseColor(std::uint32_t initial) {
    // The number holds red in its lowest byte: 0x00FF8000 opens as red 0, green 128, blue 255.
    QColorDialog dialog(toQColor(static_cast<TColor>(initial)), dialogParent());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    placeOver(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return std::nullopt;
    return static_cast<std::uint32_t>(fromQColor(chosen));
}

} // namespace zelk::qt
