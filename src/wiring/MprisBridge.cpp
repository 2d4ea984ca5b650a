#include "wiring/MprisBridge.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "app/PlayPauseStep.h"
#include "app/PlayerCommands.h"
#include "app/Unit1.h"
#include "core/EndOfList.h"
#include "core/PlayerState.h"
#include "core/VolumeScale.h"

namespace zelk {

namespace {

using platform::MprisState;
using platform::MprisStatus;

// ASCII letters and digits only: std::isalnum follows the locale, and a byte of
// a multi-byte name must be encoded whatever the locale says.
constexpr bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A file URI: the path's bytes, with everything but the unreserved ones and
// "/" percent-encoded.
std::string fileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char ch : path) {
        // A plain char may be signed; a byte above 127 would then give a negative index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (isAsciiAlnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // A space, byte 0x20, becomes %20: the high four bits pick the first digit, the low
            // four the second.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// "/music/01. Song.mp3" -> "01. Song": a dot that starts the name is no extension.
std::string nameWithoutExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

} // namespace

MprisBridge::MprisBridge(Application& app, const platform::TrackTagReader* tags)
    : app_(app), tags_(tags) {}

const platform::TrackTags& MprisBridge::tagsOf(const std::string& path) const {
    if (path != taggedPath_) {
        tagged_ = tags_ ? tags_->read(path) : platform::TrackTags{};
        taggedPath_ = path;
    }
    return tagged_;
}

MprisBridge::~MprisBridge() {
    // Otherwise the application could still call the handler after the bridge is gone.
    app_.OnEventDone = nullptr;
}

template <class Fn> void MprisBridge::run(Fn&& fn) {
    app_.Dispatch(std::forward<Fn>(fn));
}

MprisState MprisBridge::state() const {
    MprisState s;
    if (!Plor) return s;
    const core::PlayerSnapshot& now = Plor->State.Now();
    s.status = now.status == core::PlayStatus::Playing  ? MprisStatus::Playing
               : now.status == core::PlayStatus::Paused ? MprisStatus::Paused
                                                        : MprisStatus::Stopped;
    if (now.loaded) {
        s.trackId =
            "/org/mpris/MediaPlayer2/zelkmusic/track/" + std::to_string(std::max(now.row, 0));
        const platform::TrackTags& tags = tagsOf(now.file);
        s.title = tags.title.empty() ? nameWithoutExtension(now.file) : tags.title;
        s.artist = tags.artist;
        s.album = tags.album;
        s.trackNumber = tags.trackNumber;
        s.url = fileUri(now.file);
        s.lengthUs = now.lengthMs * 1000;
        s.canSeek = true;
    }
    s.volume = static_cast<double>(now.volume) / FullVolume;
    s.loopPlaylist = now.policy == EndOfList::Repeat;
    const bool any = now.rows > 0;
    s.canGoNext = s.canGoPrevious = s.canPlay = any;
    s.canPause = s.status != MprisStatus::Stopped;
    return s;
}

std::int64_t MprisBridge::positionUs() const {
    return Plor ? Plor->State.PositionMs() * 1000 : 0;
}

// As the play/pause media key, but while stopped it starts a track as Play
// does: what media-player clients expect of the call.
void MprisBridge::playPause() {
    run([] {
        if (PlayPauseStepFor(Plor->Media.Mode()) == PlayPauseStep::Pause)
            Player().PauseIfPlaying();
        else
            Player().ResumeOrStart();
    });
}

void MprisBridge::play() {
    run([] { Player().ResumeOrStart(); });
}

void MprisBridge::pause() {
    run([] { Player().PauseIfPlaying(); });
}

void MprisBridge::stop() {
    run([] { Player().StopPlaying(); });
}

void MprisBridge::next() {
    run([] { Player().NextTrack(); });
}

void MprisBridge::previous() {
    run([] { Player().PreviousTrack(); });
}

void MprisBridge::seek(std::int64_t offsetUs) {
    run([offsetUs] { Player().SeekBy(offsetUs / 1000); });
}

void MprisBridge::setPosition(std::int64_t positionUs) {
    run([positionUs] { Player().SeekTo(positionUs / 1000); });
}

void MprisBridge::setVolume(double volume) {
    run([volume] {
        // NaN would pass through clamp unchanged, and converting it to int is undefined.
        if (!std::isfinite(volume)) return;
        const double v = std::clamp(volume, 0.0, 1.0) * FullVolume;
        Plor->SoundPos.SetProgress(static_cast<int>(v));
    });
}

void MprisBridge::setLoopPlaylist(bool on) {
    run([on] {
        if ((Plor->State.Now().policy == EndOfList::Repeat) != on) Plor->AA15->Click();
    });
}

// As "Развернуть" of the tray menu.
void MprisBridge::raise() {
    run([] { Player().RestoreWindow(); });
}

void MprisBridge::quit() {
    run([] { Plor->ExitExecute(); });
}

void MprisBridge::onChanged(std::function<void()> handler) {
    handler_ = std::move(handler);
    // After each event, as the position may have jumped with the state unchanged; a change
    // of the state outside an event is told as it comes.
    app_.OnEventDone = handler_;
    watch_.reset();
    if (!handler_ || !Plor) return;
    watch_ = Plor->State.Observe([this] {
        if (!app_.Dispatching() && handler_) handler_();
    });
}

} // namespace zelk
