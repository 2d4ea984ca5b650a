#include <gtest/gtest.h>

#include <QFont>

#include "backends/qt/WidestCaption.h"
#include "qt_text_metric.h"
#include "toolkit/ListView.h"

namespace {

using namespace zelk;
using test::countingMetric;
using test::MetricLog;

// The bookkeeping of the column fit on exact widths: ten pixels a character
// (a whole text one less), so every number below is known.
class WidestCaptionTest : public ::testing::Test {
protected:
    int widest() {
        caption.follow(list.Items.LastChange());
        return caption.widest(list.Items, list.Items.Count(), font);
    }
    MetricLog log;
    qt::WidestCaption caption{countingMetric(log)};
    TListView list{nullptr, "ListView1", nullptr};
    QFont font;
};

TEST_F(WidestCaptionTest, SimpleCaptionsAddUpTheirCharactersMeasuredOnce) {
    for (const char* c : {"ab", "abba", "a"})
        list.Items.Add(c);
    EXPECT_EQ(widest(), 40);
    EXPECT_EQ(log.chars, 2); // a and b, once each
    list.Items.Add("Привет, мир");
    EXPECT_EQ(widest(), 110);
    EXPECT_EQ(log.texts, 0); // Latin and Cyrillic are never shaped as a whole
}

TEST_F(WidestCaptionTest, OnlyWhatCameIsMeasuredUntilTheWidestGoesOrChanges) {
    // Captions of a script shaped as a whole: one measurement a caption.
    for (const char* c : {"日本", "日本語日", "日"})
        list.Items.Add(c);
    EXPECT_EQ(widest(), 39);
    EXPECT_EQ(log.texts, 3);

    list.Items.Add("日本語日本");
    EXPECT_EQ(widest(), 49);
    EXPECT_EQ(log.texts, 4); // only the appended one

    list.Items.Delete(0); // not the widest: nothing measured again
    EXPECT_EQ(widest(), 49);
    EXPECT_EQ(log.texts, 4);

    list.Items.Delete(2); // the widest: the rest again
    EXPECT_EQ(widest(), 39);
    EXPECT_EQ(log.texts, 6);

    list.Items[0].Caption = "日本";
    list.Items.Changed();
    EXPECT_EQ(widest(), 19);
    EXPECT_EQ(log.texts, 8);

    // Another font: a metric of its own, every caption again.
    font.setPixelSize(50);
    EXPECT_EQ(widest(), 20); // 2 x 10.5 - 1
    EXPECT_EQ(log.metrics, 2);
    EXPECT_EQ(log.texts, 10);

    list.Items.Clear();
    EXPECT_EQ(widest(), 0);
}

} // namespace
