#pragma once
#include <QFont>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "backends/qt/TextMetric.h"
#include "toolkit/ListView.h"

namespace zelk::qt {

// The width of a list's widest caption, kept as the rows change: appended
// rows are measured once, when a fit asks for the width; only losing or
// changing measured rows, or another font, measures them all again.
class WidestCaption {
public:
    explicit WidestCaption(TextMetricFactory metric = fontMetric)
        : makeMetric_(std::move(metric)) {}
    // After the model followed the change.
    void follow(const TListChange& change);
    // Widest advance over the first `rows` items, in pixels of that font.
    int widest(const TListItems& items, int rows, const QFont& font);

private:
    void forget();
    qreal advance(const QString& caption);
    int measured_ = 0; // rows 0 .. measured_-1 are in widest_
    qreal widest_ = 0;
    int widestRow_ = -1;
    QFont font_;
    TextMetricFactory makeMetric_;
    std::unique_ptr<TextMetric> metric_;
    // Advances of the simple characters met so far in font_, or -1.
    std::vector<qreal> charAdvances_;
};

} // namespace zelk::qt
