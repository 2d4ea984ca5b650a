#pragma once
#include <thread>

namespace zelk::qt {

// Fontconfig's configuration and caches, loaded on a thread of its own while
// the application connects to the display; the first font the windows ask
// for finds them loaded. Fontconfig reads the environment as it loads: start()
// only once nothing changes the environment any more (setenv beside getenv is
// a race), and wait() before the first font is used.
class FontConfigWarmUp {
public:
    FontConfigWarmUp() = default;
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void start();
    void wait();

private:
    std::thread loader_;
};

} // namespace zelk::qt
