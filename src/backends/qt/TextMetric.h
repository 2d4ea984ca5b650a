#pragma once
#include <QChar>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>

namespace zelk::qt {

// How wide text comes out in one font. Behind an interface so that what is
// built on the widths (column fits, the marquee's layout) can be checked with
// exact numbers and counted measurements instead of one machine's fonts.
class TextMetric {
public:
    virtual ~TextMetric() = default;
    // The shaped width of a whole text, kerning included.
    virtual qreal advance(const QString& text) = 0;
    // The advance of one character on its own.
    virtual qreal advance(QChar c) = 0;
};

// The metric of a font; what every widget uses outside tests.
using TextMetricFactory = std::function<std::unique_ptr<TextMetric>(const QFont&)>;
std::unique_ptr<TextMetric> fontMetric(const QFont& font);

} // namespace zelk::qt
