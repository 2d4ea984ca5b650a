#pragma once
#include <memory>

#include "backends/qt/TextMetric.h"

namespace zelk::test {

// Exact widths in place of a font's: every character is `perChar` pixels wide
// (a whole text is measured one pixel short of its characters, as kerning
// would), the font's pixel size added per character so that another font
// gives other widths. Counts what it is asked.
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

inline qt::TextMetricFactory countingMetric(MetricLog& log, qreal perChar) {
    return [&log, perChar](const QFont& font) {
        ++log.metrics;
        const qreal extra = font.pixelSize() > 0 ? font.pixelSize() / 100.0 : 0;
        return std::make_unique<CountingMetric>(log, perChar + extra);
    };
}

} // namespace zelk::test
