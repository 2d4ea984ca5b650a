#pragma once
#include "platform/ShellIntegration.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace zelk::linux_backend {

// The play-list type as a shared-mime-info package and a desktop entry under
// $XDG_DATA_HOME, the start-up entry under $XDG_CONFIG_HOME/autostart. The
// folders are looked up at each call (the XDG defaults when unset or relative).
class XdgShellIntegration final : public platform::ShellIntegration {
public:
    // Starts a program without waiting for it.
    using Launcher = std::function<void(const QString& program, const QStringList& arguments)>;

    // Refreshes the desktop's caches with detached processes.
    XdgShellIntegration();
    explicit XdgShellIntegration(Launcher launcher);

    // Rewrites only files whose content differs, and refreshes a cache only
    // when its file changed, so that the call at every start costs no process.
    // Writes nothing for a path that no desktop entry can hold. Asked of a
    // portable player only: an installed one has its files (RegisterListType).
    // An icon given as a bare name is the built-in ":/icons/app.svg", installed
    // as $XDG_DATA_HOME/icons/hicolor/scalable/apps/<name>.svg.
    void registerListType(const std::string& exePath, const std::string& iconPath) override;
    void setAutostart(bool on, const std::string& exePath) override;
    bool autostartEnabled() const override;

    static constexpr const char* kListMimeType = "application/x-zelk-list";

private:
    void refresh(const QString& tool, const QString& folder) const;

    Launcher launch_;
};

} // namespace zelk::linux_backend
