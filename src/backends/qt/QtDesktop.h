#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

#include "platform/Desktop.h"

namespace zelk::qt {

// Taskbar buttons, the pointer and the clipboard. The renderer hands it every
// top-level window it makes, so the taskbar state reaches windows shown later.
class QtDesktop : public QObject, public platform::Desktop {
    Q_OBJECT
public:
    void setSkipTaskbar(bool skip) override;
    bool skipTaskbar() const override { return skip_; }
    bool trayHostPresent() const override;
    platform::Point cursorPos() const override;
    void copyFilesToClipboard(const std::vector<std::string>& paths) override;

    void manage(QWidget& window);
    // The kind of tray icon the program has: only a tray of that kind shows it.
    void iconIsNotifierItem(bool notifier) { notifierIcon_ = notifier; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(QWidget& window) const;
    std::vector<QPointer<QWidget>> windows_;
    bool skip_ = false;
    std::optional<bool> notifierIcon_;
};

} // namespace zelk::qt
