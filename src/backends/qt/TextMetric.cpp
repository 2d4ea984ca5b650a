/*
 * Measures text with a QFontMetricsF built once from the font, so widths keep their fractions of a
 * pixel; fontMetric hands the caller a new measurer to own.
 */
#include "backends/qt/TextMetric.h"

#include <QFontMetricsF>

namespace zelk::qt {
namespace {

class FontMetric : public TextMetric {
public:
    explicit FontMetric(const QFont& font) : metrics_(font) {}
    qreal advance(const QString& text) override { return metrics_.horizontalAdvance(text); }
    qreal advance(QChar c) override { return metrics_.horizontalAdvance(c); }

private:
    QFontMetricsF metrics_;
};

} // namespace

std::unique_ptr<TextMetric> fontMetric(const QFont& font) {
    return std::make_unique<FontMetric>(font);
}

} // namespace zelk::qt
