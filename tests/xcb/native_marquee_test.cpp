#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/Globals.h"
#include "app/Unit1.h"
#include "backends/qt/MarqueeWidget.h"
#include "backends/qt/X11MarqueeScroller.h"
#include "integration/qt_windows_harness.h"
#include "xvfb_environment.h"

namespace {

using namespace zelk;
using test::processEventsUntil;

// Paint events anywhere in a window.
struct PaintCount : QObject {
    explicit PaintCount(QWidget* window) {
        for (QWidget* w : window->findChildren<QWidget*>())
            w->installEventFilter(this);
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

// What the X server shows in a window, as 0xRRGGBB.
QImage serverPixels(QWidget* w) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    auto cookie = xcb_get_image(
        c, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_drawable_t>(w->winId()), 0, 0,
        static_cast<std::uint16_t>(w->width()), static_cast<std::uint16_t>(w->height()), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(c, cookie, nullptr), &std::free);
    if (!reply) return {};
    QImage image(xcb_get_image_data(reply.get()), w->width(), w->height(), QImage::Format_RGB32);
    return image.copy();
}

// The look Qt paints at the marquee's offset, where its native window is.
QImage qtPainted(qt::MarqueeWidget* m, QWidget* surface) {
    QImage image(surface->size(), QImage::Format_RGB32);
    QPainter p(&image);
    m->paintLook(p, surface->rect());
    return image;
}

// Whether a window has a property at all.
bool hasProperty(QWidget* w, const char* name) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(w->winId()),
                                                atom->atom, XCB_ATOM_ANY, 0, 64),
                               nullptr),
        &std::free);
    return reply && reply->type != XCB_ATOM_NONE;
}

bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff)) return false;
    return true;
}

class NativeMarqueeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::XvfbEnvironment::running()) GTEST_SKIP() << "no Xvfb";
        w = std::make_unique<test::QtWindowsHarness>();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        marquee = dynamic_cast<qt::MarqueeWidget*>(qt::QtRenderer::widgetOf(Plor->TrackName));
        ASSERT_NE(marquee, nullptr);
        marquee->setClock([this] { return now.load(); });
        Plor->TrackName.SetCaption("Пятнадцать лет спустя - Длинное имя трека.mp3");
        Plor->Show();
        QWidget* window = qt::QtRenderer::windowOf(*Plor);
        ASSERT_TRUE(processEventsUntil(
            [&] { return window->windowHandle()->isExposed() && marquee->scrolledByServer(); }));
        // Qt's first paint and flush are over, the native window's own exposure too.
        ASSERT_TRUE(processEventsUntil([&] {
            return surface() && surface()->windowHandle() &&
                   surface()->windowHandle()->isExposed() && serverShowsTheLook();
        }));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The native window is made anew when the window is shown again.
    QWidget* surface() const { return marquee->serverSurface(); }
    QImage look() { return qtPainted(marquee, surface()); }
    bool serverShowsTheLook() { return surface() && samePixels(serverPixels(surface()), look()); }
    // Moves the clock to an offset and waits for the server to show it.
    bool showsOffset(int offset) {
        now = std::int64_t{offset} * Plor->TrackName.ScrollDelay();
        const int copies = marquee->serverScroller()->copies();
        return processEventsUntil(
            [&] { return marquee->serverScroller()->copies() > copies && serverShowsTheLook(); });
    }

    std::unique_ptr<test::QtWindowsHarness> w;
    std::atomic<std::int64_t> now{0};
    qt::MarqueeWidget* marquee = nullptr;
};

TEST_F(NativeMarqueeTest, TheServerScrollsTheTextAsQtWouldPaintItWithoutAPaint) {
    // The display's open part only: the time display covers its last column.
    EXPECT_EQ(surface()->geometry(), QRect(0, 0, 228, 20));
    // Tools that look for the program's windows by class or title find only the window.
    EXPECT_TRUE(hasProperty(qt::QtRenderer::windowOf(*Plor), "WM_CLASS"));
    for (const char* name : {"WM_CLASS", "WM_NAME", "_NET_WM_NAME"})
        EXPECT_FALSE(hasProperty(surface(), name)) << name;
    PaintCount paints(qt::QtRenderer::windowOf(*Plor));
    const QImage start = look();
    // Into the text, and across the wrap, where the end and the start meet.
    for (int offset : {7, 150, marquee->period() - 60}) {
        EXPECT_TRUE(showsOffset(offset)) << offset;
        EXPECT_FALSE(samePixels(look(), start)) << offset;
    }
    EXPECT_EQ(paints.paints, 0);
}

TEST_F(NativeMarqueeTest, StopsWhileHiddenAndShowsWhereTheClockSaysWhenBack) {
    Plor->Hide();
    EXPECT_TRUE(processEventsUntil([&] { return !marquee->scrolling(); }));
    const int copies = marquee->serverScroller()->copies();
    now = 90 * Plor->TrackName.ScrollDelay();
    Plor->Show();
    EXPECT_TRUE(processEventsUntil([&] { return marquee->scrolledByServer(); }));
    EXPECT_EQ(marquee->offset(), 90);
    EXPECT_TRUE(processEventsUntil(
        [&] { return marquee->serverScroller()->copies() > copies && serverShowsTheLook(); }));
}

// A change of the window's flags hides and shows it again.
TEST_F(NativeMarqueeTest, GoesOnAfterTheWindowTurnsStayOnTop) {
    Plor->SetFormStyle(TFormStyle::StayOnTop);
    QWidget* window = qt::QtRenderer::windowOf(*Plor);
    ASSERT_TRUE(processEventsUntil([&] {
        return window->windowHandle() && window->windowHandle()->isExposed() &&
               marquee->scrolledByServer();
    }));
    EXPECT_TRUE(showsOffset(33));
}

TEST_F(NativeMarqueeTest, ANewTextIsPaintedOnceAndScrolledByTheServerAgain) {
    ASSERT_TRUE(showsOffset(40));
    PaintCount paints(qt::QtRenderer::windowOf(*Plor));
    now = 0;
    Plor->TrackName.SetCaption("Другой трек.mp3");
    EXPECT_EQ(marquee->offset(), 0);
    EXPECT_TRUE(processEventsUntil([&] { return paints.paints > 0; }));
    EXPECT_TRUE(marquee->scrolledByServer());
    const int painted = paints.paints;
    EXPECT_TRUE(showsOffset(25));
    EXPECT_EQ(paints.paints, painted);
    // Nothing to show, nothing to scroll.
    Plor->TrackName.SetCaption("");
    EXPECT_FALSE(marquee->scrolling());
}

} // namespace
