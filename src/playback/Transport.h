#pragma once
#include <string>

#include "app/TransportHandlers.h"

namespace zelk {

class TPlor;

// Starts, pauses, resumes and stops the main window's tracks, with the sets of
// controls, captions and hints each step shows.
class Transport final : public TransportHandlers {
public:
    explicit Transport(TPlor& plor) : plor_(plor) {}

    void PlayClicked() override;
    void PauseClicked() override;
    void PlayItemChosen() override;
    void Stop() override;
    // Opens and plays one file and shows the playing set; a file that cannot
    // be played shows the stopped set and the error goes on.
    void StartTrack(const std::string& path, const std::string& caption,
                    const TrackStartExtras& extras) override;
    void PlayPause(PlayPauseExtra extra) override;
    void ResumeOrStart() override;
    void PauseIfPlaying() override;
    void FollowTransport() override;

private:
    TPlor& plor_;
};

} // namespace zelk
