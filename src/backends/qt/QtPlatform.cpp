#include "backends/qt/QtPlatform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "backends/qt/Resources.h"
#include "backends/qt/Style.h"

namespace zelk::qt {

QtPlatform::QtPlatform() {
    initResources();
    QApplication::setQuitOnLastWindowClosed(false);
    // Fusion under the style sheet: the same look on every desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(palette());
    qApp->setStyleSheet(styleSheet());
    // Qt's own dialogs speak the player's language.
    if (translator_.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator_);
}

QtPlatform::~QtPlatform() {
    QCoreApplication::removeTranslator(&translator_);
}

} // namespace zelk::qt
