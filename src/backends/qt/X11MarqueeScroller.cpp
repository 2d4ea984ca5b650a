/*
 * Scrolls a pre-drawn picture inside an X window from a thread of its own, so that the motion goes
 * on while the caller's thread is busy. upload() puts the picture in a server-side pixmap, start()
 * hands over the timing and launches the thread, and each step is then one small copy request
 * without pixel data. The mutex guards the timing, the stop flag and the copy count; the pixmap,
 * window and size change only while the thread is stopped. An eventfd cuts its sleep short.
 */
#include "backends/qt/X11MarqueeScroller.h"

#include <QGuiApplication>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace zelk::qt {
namespace {

// xcb allocates its replies with malloc, so they must go back through free, not delete.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T> Reply<T> owned(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The visual's channels where a 32-bit image (0xAARRGGBB, little-endian)
// puts them.
bool standardChannels(const xcb_setup_t* setup, xcb_visualid_t visual) {
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
            for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                           v.data->blue_mask == 0xff;
    return false;
}

// Depth and storage differ: pixels of depth 24 may take 24 or 32 bits, and only the latter matches
// the image's rows.
bool thirtyTwoBitsPerPixel(const xcb_setup_t* setup, std::uint8_t depth) {
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) return f.data->bits_per_pixel == 32;
    return false;
}

// Qt gives a native child the properties of a top-level window: its class
// and the program's title, by which tools and window lists find the
// program's windows. A piece of the display is none of them.
void unnameChild(xcb_connection_t* c, xcb_window_t window) {
    constexpr const char* names[] = {"WM_CLASS",           "WM_NAME",     "_NET_WM_NAME",
                                     "_NET_WM_ICON_NAME",  "_NET_WM_PID", "WM_CLIENT_MACHINE",
                                     "_NET_WM_WINDOW_TYPE"};
    // All asked at once: one round trip.
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] =
            xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    // A name without an atom can't be a property of any window, so it is skipped.
    for (auto cookie : cookies) {
        auto atom = owned(xcb_intern_atom_reply(c, cookie, nullptr));
        if (atom && atom->atom != XCB_ATOM_NONE) xcb_delete_property(c, window, atom->atom);
    }
}

} // namespace

std::unique_ptr<X11MarqueeScroller> X11MarqueeScroller::forThisDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return nullptr;
    return std::make_unique<X11MarqueeScroller>(x11->connection());
}

// Non-blocking, so reading an empty counter returns at once instead of hanging the thread.
X11MarqueeScroller::WakeFd::WakeFd() : fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

X11MarqueeScroller::WakeFd::~WakeFd() {
    if (fd >= 0) close(fd);
}

X11MarqueeScroller::X11MarqueeScroller(xcb_connection_t* connection) : c_(connection) {}

// Without the eventfd (none could be made) the thread sees a stop at its next step.
void X11MarqueeScroller::wakeLoop() {
    if (wake_.fd < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_.fd, &one, sizeof one);
}

// The thread must end before the pixmap goes, since it copies from it.
X11MarqueeScroller::~X11MarqueeScroller() {
    stop();
    freePixmap();
    xcb_flush(c_);
}

// The ids return to 0, which makes a second call harmless and start() do nothing until the next
// upload.
void X11MarqueeScroller::freePixmap() {
    if (gc_) xcb_free_gc(c_, gc_);
    if (pixmap_) xcb_free_pixmap(c_, pixmap_);
    gc_ = pixmap_ = 0;
}

bool X11MarqueeScroller::childOf(std::uint32_t window, std::uint32_t parent) const {
    auto tree = owned(xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
    return tree && tree->parent == parent;
}

// The width is that of the visible part, which can't exceed the tape's. On false the thread is
// stopped and no pixmap is left, so the caller has to draw the text another way.
bool X11MarqueeScroller::upload(std::uint32_t window, const QImage& tape, int width) {
    stop();
    freePixmap();
    if (!window || tape.isNull() || width <= 0 || width > tape.width()) return false;
    const xcb_setup_t* setup = xcb_get_setup(c_);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    auto geometry = owned(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
    auto attributes =
        owned(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
    if (!geometry || !attributes || !standardChannels(setup, attributes->visual) ||
        !thirtyTwoBitsPerPixel(setup, geometry->depth))
        return false;

    if (window != named_) {
        unnameChild(c_, window);
        named_ = window;
    }
    // Four bytes per pixel leave no padding at a row's end, so the rows can be sent as they lie in
    // memory.
    const QImage image = tape.convertToFormat(QImage::Format_RGB32);
    pixmap_ = xcb_generate_id(c_);
    // It takes the window's depth because the server refuses to copy between different depths.
    xcb_create_pixmap(c_, geometry->depth, pixmap_, window,
                      static_cast<std::uint16_t>(image.width()),
                      static_cast<std::uint16_t>(image.height()));
    gc_ = xcb_generate_id(c_);
    // No GraphicsExpose or NoExpose event for every copy.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c_, gc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // In bands of rows, each within the server's request size.
    const std::size_t rowBytes = static_cast<std::size_t>(image.bytesPerLine());
    // The limit is counted in units of four bytes, and 64 bytes are kept back for the request's
    // header. With a limit of 65535 units, 262076 bytes remain; a tape 4000 pixels wide has rows
    // of 16000 bytes, so a band holds 16 rows.
    const std::size_t room = std::size_t{xcb_get_maximum_request_length(c_)} * 4 - 64;
    const int band = std::max(1, static_cast<int>(room / rowBytes));
    xcb_void_cookie_t last{};
    for (int y = 0; y < image.height(); y += band) {
        const int rows = std::min(band, image.height() - y);
        last = xcb_put_image_checked(
            c_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_, static_cast<std::uint16_t>(image.width()),
            static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y), 0, geometry->depth,
            static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(rows)),
            image.constScanLine(y));
    }
    if (auto error = owned(xcb_request_check(c_, last))) {
        freePixmap();
        return false;
    }
    // No lock is needed: stop() above has joined the thread that reads these.
    window_ = window;
    width_ = width;
    height_ = image.height();
    return true;
}

void X11MarqueeScroller::start(MarqueeSteps steps, Clock clock) {
    if (!pixmap_) return;
    std::lock_guard lock(m_);
    steps_ = steps;
    clock_ = std::move(clock);
    // A running thread is kept and finds the new timing at its next turn.
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { loop(); });
    }
    // Otherwise a thread asleep on the old timing would take up the new one only when that wait
    // ran out.
    wakeLoop();
}

void X11MarqueeScroller::stop() {
    {
        std::lock_guard lock(m_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        wakeLoop();
    }
    // Joined after the lock is released: the loop needs the mutex to see the flag, and holding it
    // here would leave both waiting forever.
    thread_.join();
}

bool X11MarqueeScroller::running() const {
    std::lock_guard lock(m_);
    return thread_.joinable();
}

int X11MarqueeScroller::copies() const {
    std::lock_guard lock(m_);
    return copies_;
}

void X11MarqueeScroller::loop() {
    // Named, so that per-thread counters tell it apart.
    pthread_setname_np(pthread_self(), "marquee");
    int shown = -1;
    MarqueeSteps was;
    {
        std::lock_guard lock(m_);
        was = steps_;
    }
    for (;;) {
        int wait = 0;
        {
            std::lock_guard lock(m_);
            if (stopping_) return;
            // The clock runs on this thread, with the mutex held, so it must not depend on the
            // caller's thread.
            const std::int64_t now = clock_();
            const int offset = steps_.offsetAt(now);
            // The timing is compared as well as the offset, so a restart that lands on the same
            // offset still repaints the window.
            if (offset != shown || steps_.start != was.start || steps_.period != was.period) {
                // Only the source column moves: with a width of 200, offset 30 shows the tape's
                // columns 30 to 229 at the window's left edge.
                xcb_copy_area(c_, pixmap_, window_, gc_, static_cast<std::int16_t>(offset), 0, 0, 0,
                              static_cast<std::uint16_t>(width_),
                              static_cast<std::uint16_t>(height_));
                xcb_flush(c_);
                shown = offset;
                was = steps_;
                ++copies_;
            }
            wait = steps_.untilNextStep(now);
        }
        // Asleep without the lock until the next step, or a start or stop.
        pollfd woken{wake_.fd, POLLIN, 0};
        // poll ignores a negative descriptor, so without an eventfd this is a plain sleep of that
        // many milliseconds.
        if (poll(&woken, 1, wait) > 0) {
            std::uint64_t count = 0;
            // Reading sets the counter back to 0; left as it was, it would make every later poll
            // return at once and the loop spin.
            [[maybe_unused]] const auto drained = read(wake_.fd, &count, sizeof count);
        }
    }
}

} // namespace zelk::qt
