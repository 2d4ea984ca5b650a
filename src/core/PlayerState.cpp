/*
 * Keeps the latest playback snapshot and calls the watchers when a setter really changes it. The
 * calls run inside the setter, after all its fields are stored, so a watcher sees a consistent
 * group.
 */
#include "core/PlayerState.h"

#include <algorithm>

namespace zelk::core {

namespace {
// Assigns and says whether it changed anything.
template <class T> bool assign(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}
} // namespace

void PlayerState::SetTransport(PlayStatus status, bool open, bool loaded) {
    // Each result goes into its own variable: joining the calls with || would stop at the first
    // change and leave the later fields old.
    const bool a = assign(now_.status, status);
    const bool b = assign(now_.open, open);
    const bool c = assign(now_.loaded, loaded);
    if (a || b || c) changed();
}

void PlayerState::SetTrack(std::string file, std::int64_t lengthMs) {
    const bool a = assign(now_.file, std::move(file));
    const bool b = assign(now_.lengthMs, lengthMs);
    if (a || b) changed();
}

void PlayerState::SetRows(int row, int rows) {
    const bool a = assign(now_.row, row);
    const bool b = assign(now_.rows, rows);
    if (a || b) changed();
}

void PlayerState::SetVolume(int volume) {
    if (assign(now_.volume, volume)) changed();
}

void PlayerState::SetPolicy(EndOfList policy) {
    if (assign(now_.policy, policy)) changed();
}

std::int64_t PlayerState::PositionMs() const {
    return now_.open && position_ ? position_() : 0;
}

// The returned pointer is the only lasting owner, so dropping it ends the watch. Dead entries are
// swept here, at the next registration.
PlayerState::Watch PlayerState::Observe(Watcher watcher) {
    auto watch = std::make_shared<Watcher>(std::move(watcher));
    std::erase_if(watchers_, [](const std::weak_ptr<Watcher>& w) { return w.expired(); });
    watchers_.push_back(watch);
    return watch;
}

// lock() keeps a watcher alive during its own call. One dropped earlier in the round is skipped;
// one added meanwhile waits for the next change.
void PlayerState::changed() {
    // A copy: a watcher may start or stop watching while told.
    const auto watchers = watchers_;
    for (const std::weak_ptr<Watcher>& w : watchers)
        if (const Watch watch = w.lock()) (*watch)();
}

} // namespace zelk::core
