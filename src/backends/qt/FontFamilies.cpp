/*
 * Answers repeated names from a hash and asks the font database only about new ones; missing
 * families share one fallback.
 */
#include "backends/qt/FontFamilies.h"

#include <QFontDatabase>

namespace zelk::qt {

namespace {

const char* const kNarrowSans[] = {"Liberation Sans", "Arimo", "Arial", "Nimbus Sans", "Helvetica"};

} // namespace

QString FontFamilies::resolve(const QString& name) {
    if (name.isEmpty()) return fallback();
    auto it = resolved_.constFind(name);
    if (it == resolved_.constEnd())
        it = resolved_.insert(name, QFontDatabase::hasFamily(name) ? name : fallback());
    return *it;
}

const QString& FontFamilies::fallback() {
    if (!fallback_) {
        // Set before the search, so that finding none of the faces is remembered as an empty
        // string.
        fallback_.emplace();
        for (const char* face : kNarrowSans)
            if (QFontDatabase::hasFamily(QLatin1String(face))) {
                *fallback_ = QLatin1String(face);
                break;
            }
    }
    return *fallback_;
}

} // namespace zelk::qt
