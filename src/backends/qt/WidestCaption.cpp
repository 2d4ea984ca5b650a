#include "backends/qt/WidestCaption.h"

#include <cmath>

#include "backends/qt/Input.h"

namespace zelk::qt {
namespace {

using Kind = TListChange::Kind;

// Latin, Greek, Cyrillic and Armenian, without controls and combining marks:
// drawn one glyph per character, so that a caption of them is as wide as its
// characters' advances add up to, less kerning and ligatures.
constexpr char16_t kSimpleEnd = 0x0590;
bool simple(char16_t c) {
    return c >= 0x20 && c < kSimpleEnd && !(c >= 0x7F && c < 0xA0) && !(c >= 0x0300 && c < 0x0370);
}

} // namespace

void WidestCaption::follow(const TListChange& change) {
    const int first = change.first, end = change.first + change.count;
    switch (change.kind) {
    case Kind::Inserted:
        // Appends are measured when asked; an insert among measured rows shifts them.
        if (first < measured_) forget();
        break;
    case Kind::Removed:
        if (first >= measured_ || change.count == 0) break;
        if (widestRow_ >= first && widestRow_ < end) {
            forget();
        } else {
            if (widestRow_ >= end) widestRow_ -= change.count;
            measured_ = measured_ >= end ? measured_ - change.count : first;
        }
        break;
    case Kind::Changed:
        if (first < measured_ && change.count > 0) forget();
        break;
    case Kind::Reset:
        forget();
        break;
    }
}

void WidestCaption::forget() {
    measured_ = 0;
    widest_ = 0;
    widestRow_ = -1;
}

qreal WidestCaption::advance(const QString& caption) {
    // Shaping a caption costs some microseconds, too many for a hundred
    // thousand of them; the sum of cached advances is never short of the
    // shaped width but by a pair kerned apart, which the column's padding takes.
    qreal sum = 0;
    for (QChar ch : caption) {
        const char16_t c = ch.unicode();
        if (!simple(c)) return metric_->advance(caption);
        qreal& a = charAdvances_[c];
        if (a < 0) a = metric_->advance(ch);
        sum += a;
    }
    return sum;
}

int WidestCaption::widest(const TListItems& items, int rows, const QFont& font) {
    if (font != font_ || !metric_) {
        font_ = font;
        metric_ = makeMetric_(font);
        charAdvances_.assign(kSimpleEnd, -1);
        forget();
    }
    if (rows > items.Count()) rows = items.Count();
    if (measured_ > rows) forget();
    for (int i = measured_; i < rows; ++i) {
        const qreal w = advance(q(items.Item(i).Caption));
        if (w > widest_ || widestRow_ < 0) {
            widest_ = w;
            widestRow_ = i;
        }
    }
    measured_ = rows;
    return static_cast<int>(std::ceil(widest_));
}

} // namespace zelk::qt
