#pragma once

#include "app/ListTransportHandlers.h"
#include "core/TransportMachine.h"

namespace zelk {

class TPlor;

// Moves the main window's transport along the play list, each move through
// the play button as the user would.
class ListTransport final : public ListTransportHandlers {
public:
    explicit ListTransport(TPlor& plor) : plor_(plor) {}

    void Next() override;
    void Back() override;
    void RestartTrack() override;
    void RestartList() override;
    void ToggleRepeatList() override;
    void RandomTrack() override;
    void AddTracks() override;

private:
    // Next or Back: the row `by` away, when there is one, through the play button.
    void Move(core::TransportEvent event, int by);

    TPlor& plor_;
};

} // namespace zelk
