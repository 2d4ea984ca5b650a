#include "backends/qt/QtDesktop.h"

#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>

#include "backends/qt/TrayHosts.h"
#include "backends/qt/X11SkipTaskbar.h"

namespace zelk::qt {

void QtDesktop::setSkipTaskbar(bool skip) {
    skip_ = skip;
    for (auto& w : windows_)
        if (w && w->isVisible()) apply(*w);
}

bool QtDesktop::trayHostPresent() const {
    if (!notifierIcon_) return notifierHostRegistered() || x11TrayManager();
    return *notifierIcon_ ? notifierHostRegistered() : x11TrayManager();
}

platform::Point QtDesktop::cursorPos() const {
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void QtDesktop::copyFilesToClipboard(const std::vector<std::string>& paths) {
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    QStringList lines;
    for (const auto& p : paths) {
        QString path = QString::fromStdString(p);
        urls << QUrl::fromLocalFile(path);
        lines << path;
    }
    mime->setUrls(urls);
    mime->setText(lines.join(QLatin1Char('\n')));
    // GNOME's file managers paste files only from their own format.
    QStringList gnome{QStringLiteral("copy")};
    for (const QUrl& u : urls)
        gnome << QString::fromUtf8(u.toEncoded());
    mime->setData(QStringLiteral("x-special/gnome-copied-files"),
                  gnome.join(QLatin1Char('\n')).toUtf8());
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

void QtDesktop::manage(QWidget& window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](auto& w) { return !w; }),
                   windows_.end());
    windows_.emplace_back(&window);
    window.installEventFilter(this);
}

bool QtDesktop::eventFilter(QObject*, QEvent* event) {
    // The window manager learns the state only of a mapped window, and Qt
    // writes its own state at every map: apply it again after each show. A
    // show or hide of one window can also move the entry to another.
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide) {
        auto again = [this] {
            for (auto& w : windows_)
                if (w && w->isVisible()) apply(*w);
        };
        // Once the map request has gone out, and again for managers that take
        // their time to adopt a new window.
        QTimer::singleShot(0, this, again);
        QTimer::singleShot(150, this, again);
    }
    return false;
}

// One entry for the program: the first of its windows that is shown (the main
// window, made first; in mini mode the mini player standing in for it).
void QtDesktop::apply(QWidget& window) const {
    const QWidget* carrier = nullptr;
    for (const auto& w : windows_)
        if (w && w->isVisible()) {
            carrier = w;
            break;
        }
    if (QWindow* handle = window.windowHandle())
        setX11SkipTaskbar(*handle, skip_ || &window != carrier);
}

} // namespace zelk::qt
