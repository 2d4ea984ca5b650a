#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "backends/qt/MarqueeWidget.h"
#include "backends/qt/TextWidgets.h"
#include "options/Unit3.h"
#include "qt_windows_harness.h"

namespace {

using namespace zelk;
using qt::QtRenderer;

std::string where(const QWidget* w, const QString& text, int needed) {
    return (w->window()->objectName() + " / " + w->objectName() + ": \"" + text + "\" needs " +
            QString::number(needed) + " px, has " + QString::number(w->width()))
        .toStdString();
}

// Every caption of every control fits the room its control gives it, with the
// fonts this machine has: the sizes are asked of the style and the font, so
// what is checked holds for any font.
TEST(QtCaptionsFit, EveryCaptionOfEveryWindowFitsItsControl) {
    test::QtWindowsHarness w;
    std::vector<std::string> cut;
    int checked = 0;
    for (const auto& form : w.h.app.Forms()) {
        // The widgets of a window never shown are made on first ask.
        for (TControl* c : form->Children())
            QtRenderer::widgetOf(*c);
        QWidget* window = QtRenderer::windowOf(*form);
        ASSERT_NE(window, nullptr);
        window->setObjectName(QString::fromStdString(form->Name()));
        window->ensurePolished();
        for (QWidget* x : window->findChildren<QWidget*>()) {
            x->ensurePolished();
            auto fits = [&](const QString& text, int needed, int room) {
                ++checked;
                if (needed > room) cut.push_back(where(x, text, needed));
            };
            if (auto* b = qobject_cast<QAbstractButton*>(x); b && !b->text().isEmpty()) {
                fits(b->text(), b->sizeHint().width(), b->width());
            } else if (auto* g = qobject_cast<QGroupBox*>(x); g && !g->title().isEmpty()) {
                fits(g->title(), g->minimumSizeHint().width(), g->width());
            } else if (auto* t = qobject_cast<QTabWidget*>(x)) {
                fits(t->tabText(t->count() - 1), t->tabBar()->sizeHint().width(), t->width());
            } else if (auto* cb = qobject_cast<QComboBox*>(x)) {
                fits(cb->currentText(), cb->sizeHint().width(), cb->width());
            } else if (auto* s = qobject_cast<QAbstractSpinBox*>(x)) {
                fits(s->text(), s->sizeHint().width(), s->width());
            } else if (auto* label = dynamic_cast<qt::TextWidget*>(x);
                       label && !dynamic_cast<qt::MarqueeWidget*>(x)) {
                const QString text = label->caption();
                if (!text.isEmpty()) fits(text, label->captionWidth(), label->width());
                // Lines below the box would be cut as well.
                if (text.contains(QLatin1Char('\n')) &&
                    QFontMetrics(label->drawFont()).size(0, text).height() > label->height())
                    cut.push_back(where(x, text, label->height() + 1) + " (too many lines)");
            }
        }
    }
    EXPECT_GT(checked, 60);
    EXPECT_TRUE(cut.empty()) << [&] {
        std::string all;
        for (const auto& s : cut)
            all += s + "\n";
        return all;
    }();
}

// The columns a picture of a widget has ink in, left and right; -1 when none.
std::pair<int, int> inkColumns(QWidget* widget, QColor background) {
    const QImage image = widget->grab().toImage();
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != background) {
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

// The time is drawn whole inside its 54 pixels, whatever face this machine
// gives it: the drawn picture has ink and a dark column at either side.
TEST(QtCaptionsFit, TheTimeIsDrawnWholeInsideItsBox) {
    test::QtWindowsHarness w;
    Plor->Show();
    QWidget* time = QtRenderer::widgetOf(Plor->TrackTime);
    ASSERT_NE(time, nullptr);
    ASSERT_EQ(time->width(), 54);
    for (const char* text : {"00:00:00", "08:48:48", "23:59:59"}) {
        Plor->TrackTime.SetCaption(text);
        const auto [left, right] = inkColumns(time, Qt::black);
        ASSERT_GE(left, 0) << text;
        EXPECT_GT(left, 0) << text;
        EXPECT_LT(right, time->width() - 1) << text;
    }
}

// The spin buttons are the skin's, not the black squares a half-styled spin
// box gets: no black in them, and a golden arrow.
TEST(QtCaptionsFit, SpinButtonsAreDrawnInTheSkin) {
    test::QtWindowsHarness w;
    auto* spin = dynamic_cast<QSpinBox*>(QtRenderer::widgetOf(Options->Rewind));
    ASSERT_NE(spin, nullptr);
    Options->Show();
    const QImage image = spin->grab().toImage();
    // The buttons sit at the right end, the width of the padding the skin gives them.
    const QRect buttons(spin->width() - 15, 1, 14, spin->height() - 2);
    int black = 0, gold = 0;
    for (int x = buttons.left(); x <= buttons.right(); ++x)
        for (int y = buttons.top(); y <= buttons.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 0x10 && c.green() < 0x10 && c.blue() < 0x10) ++black;
            if (c.red() > 0xB0 && c.green() > 0x90 && c.blue() < 0x90) ++gold;
        }
    EXPECT_EQ(black, 0);
    EXPECT_GT(gold, 4);
}

} // namespace
