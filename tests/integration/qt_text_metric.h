#pragma once
#include <functional>
#include <memory>

#include "backends/qt/TextMetric.h"

namespace zelk::test {

// Exact widths in place of a font's: every character is as wide as the font's
// width says (a whole text one pixel short of its characters, as kerning
// would). Counts what it is asked.
struct MetricLog {
    int metrics = 0; // metrics made, one per font
    int texts = 0;   // whole texts measured
    int chars = 0;   // single characters measured
};

class CountingMetric : public qt::TextMetric {
public:
    CountingMetric(MetricLog& log, qreal perChar) : log_(log), perChar_(perChar) {}
    qreal advance(const QString& text) override {
        ++log_.texts;
        return text.isEmpty() ? 0 : perChar_ * static_cast<qreal>(text.size()) - 1;
    }
    qreal advance(QChar) override {
        ++log_.chars;
        return perChar_;
    }

private:
    MetricLog& log_;
    qreal perChar_;
};

// Ten pixels a character, ten and a half in a font of 50 pixels.
inline qreal tenPixels(const QFont& font) {
    return font.pixelSize() == 50 ? 10.5 : 10;
}

inline qt::TextMetricFactory countingMetric(MetricLog& log,
                                            std::function<qreal(const QFont&)> width = tenPixels) {
    return [&log, width](const QFont& font) {
        ++log.metrics;
        return std::make_unique<CountingMetric>(log, width(font));
    };
}

} // namespace zelk::test
