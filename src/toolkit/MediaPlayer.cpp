#include "toolkit/MediaPlayer.h"

namespace zelk {

template <class Fn> void TMediaPlayer::command(Fn&& fn) {
    try {
        fn();
    } catch (...) {
        // A failed open closes what was open: that is a change too.
        if (OnCommandDone) OnCommandDone();
        throw;
    }
    if (OnCommandDone) OnCommandDone();
}

void TMediaPlayer::Open() {
    command([this] { device_.open(FileName); });
}

void TMediaPlayer::Close() {
    command([this] { device_.close(); });
}

void TMediaPlayer::Play() {
    command([this] { device_.play(); });
}

void TMediaPlayer::Pause() {
    command([this] { device_.pause(); });
}

void TMediaPlayer::Stop() {
    command([this] { device_.stop(); });
}

void TMediaPlayer::Eject() {
    command([this] { device_.eject(); });
}

void TMediaPlayer::SetPosition(std::int64_t ms) {
    command([this, ms] { device_.setPosition(ms); });
}

} // namespace zelk
