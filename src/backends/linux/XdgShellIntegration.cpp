#include "backends/linux/XdgShellIntegration.h"

#include "backends/linux/DesktopEntryQuoting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace zelk::linux_backend {

namespace {

constexpr auto kEntryName = "ZelkMusic.desktop";

// An XDG base folder: the variable when it holds an absolute path, otherwise
// the default under the home folder; empty when neither is known.
QString baseFolder(const char* variable, const char* homeDefault) {
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value)) return value;
    const QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) return {};
    return home + u'/' + QLatin1String(homeDefault);
}

QString dataHome() {
    return baseFolder("XDG_DATA_HOME", ".local/share");
}
QString autostartEntryPath() {
    const QString config = baseFolder("XDG_CONFIG_HOME", ".config");
    return config.isEmpty() ? QString() : config + "/autostart/" + kEntryName;
}

// Replaces the file atomically. True only when it was written and differs
// from what was there.
bool writeIfChanged(const QString& path, const QByteArray& content) {
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content) return false;
    current.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// A bare icon name stands for the player's built-in icon, installed into the
// user's icon theme under that name. The Icon value to write, or empty when
// there is no icon file to point to.
std::string installIcon(const QString& data, const std::string& icon) {
    if (icon.empty() || icon.find('/') != std::string::npos) return icon;
    const QString path =
        data + "/icons/hicolor/scalable/apps/" + QString::fromStdString(icon) + ".svg";
    QFile builtIn(":/icons/app.svg");
    if (builtIn.open(QIODevice::ReadOnly)) writeIfChanged(path, builtIn.readAll());
    return QFileInfo(path).isFile() ? icon : std::string();
}

QByteArray mimePackage() {
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           XdgShellIntegration::kListMimeType +
           "\">\n"
           "    <comment>Zelk music play list</comment>\n"
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <glob pattern=\"*.ZelkList\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

// One "Key=value" line; the value is already escaped.
QByteArray entryLine(const char* key, const std::string& value) {
    return QByteArray(key) + '=' + QByteArray::fromStdString(value) + '\n';
}

// Kept out of menus: like the file-type registration it stands for, it only
// tells the desktop what opens a play list.
QByteArray listHandlerEntry(const std::string& exec, const std::string& iconPath) {
    QByteArray entry = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Zelk music\n";
    entry += entryLine("Exec", exec);
    if (!iconPath.empty() && fitsDesktopEntry(iconPath))
        entry += entryLine("Icon", escapeDesktopString(iconPath));
    entry += QByteArray("MimeType=") + XdgShellIntegration::kListMimeType + ";\n";
    entry += "NoDisplay=true\n"
             "Terminal=false\n";
    return entry;
}

QByteArray autostartEntry(const std::string& exec) {
    QByteArray entry = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Zelk music\n";
    entry += entryLine("Exec", exec);
    entry += "Terminal=false\n";
    return entry;
}

} // namespace

XdgShellIntegration::XdgShellIntegration()
    : XdgShellIntegration([](const QString& program, const QStringList& arguments) {
          QProcess::startDetached(program, arguments);
      }) {}

XdgShellIntegration::XdgShellIntegration(Launcher launcher) : launch_(std::move(launcher)) {}

void XdgShellIntegration::registerListType(const std::string& exePath,
                                           const std::string& iconPath) {
    try {
        if (exePath.empty()) return;
        const auto exec = desktopExecValue(exePath, "%f");
        if (!exec) return;
        const QString data = dataHome();
        if (data.isEmpty()) return;
        const QString mime = data + "/mime";
        const QString applications = data + "/applications";
        if (writeIfChanged(mime + "/packages/zelkmusic-list.xml", mimePackage()))
            refresh("update-mime-database", mime);
        const std::string icon = installIcon(data, iconPath);
        if (writeIfChanged(applications + u'/' + kEntryName, listHandlerEntry(*exec, icon)))
            refresh("update-desktop-database", applications);
    } catch (...) {
        // The player runs the same without the registration.
    }
}

void XdgShellIntegration::refresh(const QString& tool, const QString& folder) const {
    const QString program = QStandardPaths::findExecutable(tool);
    if (!program.isEmpty() && launch_) launch_(program, {folder});
}

void XdgShellIntegration::setAutostart(bool on, const std::string& exePath) {
    try {
        const QString path = autostartEntryPath();
        if (path.isEmpty()) return;
        if (!on) {
            QFile::remove(path);
            return;
        }
        if (const auto exec = desktopExecValue(exePath))
            writeIfChanged(path, autostartEntry(*exec));
    } catch (...) {
        // Without the entry the player is simply not started at log-in.
    }
}

bool XdgShellIntegration::autostartEnabled() const {
    const QString path = autostartEntryPath();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace zelk::linux_backend
