#pragma once
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "backends/qt/MarqueeSteps.h"

struct xcb_connection_t;

namespace zelk::qt {

// Scrolls a marquee by the X server: its whole tape (the text, the gap and
// the start again) is uploaded once into a pixmap the server holds, and a
// thread of its own sends one CopyArea of the visible part per step. No
// widget, no paint, no event of the UI thread takes part in a step.
class X11MarqueeScroller {
public:
    // Milliseconds of a monotonic clock; called from the scrolling thread.
    using Clock = std::function<std::int64_t()>;

    // On Qt's connection to the X server; nullptr on any other platform.
    static std::unique_ptr<X11MarqueeScroller> forThisDisplay();
    explicit X11MarqueeScroller(xcb_connection_t* connection);
    ~X11MarqueeScroller();
    X11MarqueeScroller(const X11MarqueeScroller&) = delete;
    X11MarqueeScroller& operator=(const X11MarqueeScroller&) = delete;

    // Puts the tape into a pixmap for the window (a native window of this
    // connection's display), shown from its left edge, `width` pixels wide.
    // Stops the scrolling first. False when the window's pixel format is not
    // one a 32-bit image can be sent in, or the server refused.
    bool upload(std::uint32_t window, const QImage& tape, int width);
    // Whether the window exists as a child of that one.
    bool childOf(std::uint32_t window, std::uint32_t parent) const;
    // Starts (or moves) the copies of the uploaded tape.
    void start(MarqueeSteps steps, Clock clock);
    void stop();
    bool running() const;
    // How many copies were sent, for tests.
    int copies() const;

private:
    void loop();
    void freePixmap();
    void wakeLoop();
    xcb_connection_t* c_;
    std::uint32_t window_ = 0;
    // The last window whose top-level properties were taken away.
    std::uint32_t named_ = 0;
    std::uint32_t pixmap_ = 0;
    std::uint32_t gc_ = 0;
    int width_ = 0;
    int height_ = 0;

    mutable std::mutex m_;
    // Wakes the thread's sleep for a start or a stop. A poll on it in place
    // of a condition variable: a timed wait's return leaves the mutex marked
    // contended, so every step cost one more system call to unlock it.
    struct WakeFd {
        WakeFd();
        ~WakeFd();
        WakeFd(const WakeFd&) = delete;
        WakeFd& operator=(const WakeFd&) = delete;
        int fd;
    } wake_;
    MarqueeSteps steps_;
    Clock clock_;
    bool stopping_ = false;
    int copies_ = 0;
    std::thread thread_;
};

} // namespace zelk::qt
