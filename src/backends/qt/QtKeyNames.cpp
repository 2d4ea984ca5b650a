#include "backends/qt/QtKeyNames.h"

#include <QKeySequence>

#include "backends/qt/VirtualKeys.h"

namespace zelk::qt {

std::string QtKeyNames::keyName(int virtualKey) const {
    const int qtKey = qtKeyFromVirtualKey(virtualKey);
    if (qtKey == 0) return {};
    const QString name = QKeySequence(qtKey).toString(QKeySequence::NativeText);
    if (name.isEmpty()) return {};
    if (isKeypadVirtualKey(virtualKey)) return ("Num " + name).toStdString();
    return name.toStdString();
}

} // namespace zelk::qt
