/*
 * Takes the platform's short name first and Qt's native text second; a key that maps to 0 gives an
 * empty string.
 */
#include "backends/qt/QtKeyNames.h"

#include <QKeySequence>

#include "backends/qt/VirtualKeys.h"
#include "platform/ShortKeyNames.h"

namespace zelk::qt {

std::string QtKeyNames::keyName(int virtualKey) const {
    if (const char* name = platform::shortKeyName(virtualKey)) return name;
    const int qtKey = qtKeyFromVirtualKey(virtualKey);
    if (qtKey == 0) return {};
    return QKeySequence(qtKey).toString(QKeySequence::NativeText).toStdString();
}

} // namespace zelk::qt
