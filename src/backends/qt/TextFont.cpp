#include "backends/qt/TextFont.h"

#include <QFontDatabase>

#include <cstdlib>

#include "backends/qt/QtColors.h"
#include "backends/qt/Style.h"
#include "toolkit/StdControls.h"

namespace zelk::qt {

namespace {

// Faces with the narrow metrics of the Windows sans faces the windows name.
const char* const kNarrowSans[] = {"Liberation Sans", "Arimo", "Arial", "Nimbus Sans", "Helvetica"};

} // namespace

QFont toQFont(const TFontStyle& font, const QFont& base) {
    QFont f = base;
    const QString family = QString::fromStdString(font.name);
    if (!family.isEmpty() && QFontDatabase::hasFamily(family)) {
        f.setFamily(family);
    } else {
        for (const char* face : kNarrowSans)
            if (QFontDatabase::hasFamily(QLatin1String(face))) {
                f.setFamily(QLatin1String(face));
                break;
            }
    }
    if (font.height != 0) f.setPixelSize(std::abs(font.height));
    f.setBold(font.bold);
    return f;
}

TColor backgroundColor(const TControl& control) {
    for (const TControl* c = &control; c; c = c->Parent()) {
        auto* label = dynamic_cast<const TLabel*>(c);
        if (label && label->Transparent()) continue;
        if (!isStyleColor(c->Color())) return c->Color();
    }
    return clDefault;
}

QColor textColor(const TControl& control) {
    TColor c = control.Font().color;
    if (c == clBlack && backgroundColor(control) == clDefault) return style::kText;
    if (isStyleColor(c)) return style::kText;
    return toQColor(c);
}

} // namespace zelk::qt
