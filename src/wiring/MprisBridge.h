#pragma once
#include <string>

#include "core/PlayerState.h"
#include "platform/MprisPlayer.h"
#include "platform/TrackTags.h"

namespace zelk {

class Application;

// The player as the media-player bus interface sees it: read from the player's
// state that the main window keeps, driven through the same clicks and actions
// as the keys. Every call is one event of the loop.
class MprisBridge : public platform::MprisPlayer {
public:
    // Without a tag reader the title is the file name without its extension.
    explicit MprisBridge(Application& app, const platform::TrackTagReader* tags = nullptr);
    // The change handler goes with the bridge: the loop outlives it.
    ~MprisBridge() override;
    MprisBridge(const MprisBridge&) = delete;
    MprisBridge& operator=(const MprisBridge&) = delete;

    platform::MprisState state() const override;
    std::int64_t positionUs() const override;
    void playPause() override;
    void play() override;
    void pause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void seek(std::int64_t offsetUs) override;
    void setPosition(std::int64_t positionUs) override;
    void setVolume(double volume) override;
    void setLoopPlaylist(bool on) override;
    void raise() override;
    void quit() override;
    void onChanged(std::function<void()> handler) override;

private:
    template <class Fn> void run(Fn&& fn);
    // Read once per track: the state is asked after every event.
    const platform::TrackTags& tagsOf(const std::string& path) const;
    Application& app_;
    const platform::TrackTagReader* tags_;
    std::function<void()> handler_;
    core::PlayerState::Watch watch_;
    mutable std::string taggedPath_;
    mutable platform::TrackTags tagged_;
};

} // namespace zelk
