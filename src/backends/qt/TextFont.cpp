/*
 * Turns a control's font and colours into Qt's, walking up the parents to learn whether black text
 * would stand on the style's own dark background.
 */
#include "backends/qt/TextFont.h"

#include <cstdlib>

#include "backends/qt/FontFamilies.h"
#include "backends/qt/QtColors.h"
#include "backends/qt/Style.h"
#include "toolkit/StdControls.h"

namespace zelk::qt {

QFont toQFont(const TFontStyle& font, const QFont& base, FontFamilies& families) {
    QFont f = base;
    const QString family = families.resolve(QString::fromStdString(font.name));
    if (!family.isEmpty()) f.setFamily(family);
    // The sign is dropped: -11 and 11 both give 11 pixels, and 0 keeps the base size.
    if (font.height != 0) f.setPixelSize(std::abs(font.height));
    f.setBold(font.bold);
    return f;
}

TColor backgroundColor(const TControl& control) {
    for (const TControl* c = &control; c; c = c->Parent()) {
        auto* label = dynamic_cast<const TLabel*>(c);
        // A transparent label shows what is behind it, so its own colour does not count.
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
