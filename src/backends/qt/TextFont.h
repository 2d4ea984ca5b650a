#pragma once
#include <QColor>
#include <QFont>

#include "toolkit/Control.h"

namespace zelk::qt {

class FontFamilies;

// The control's font on top of the widget's own (a narrow sans face stands in
// when the named one is a Windows face the desktop lacks): pixel height and weight.
QFont toQFont(const TFontStyle& font, const QFont& base, FontFamilies& families);

// The colour text of this control is drawn in. Black, the toolkit's default,
// means the style's text colour where the control stands on the style's own
// background; any other colour is the control's.
QColor textColor(const TControl& control);

// The nearest background colour set on the control or its parents, or
// clDefault when it stands on the style's own.
TColor backgroundColor(const TControl& control);

} // namespace zelk::qt
