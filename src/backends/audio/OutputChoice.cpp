/*
 * Picks the sound output and builds it. The server is probed only if SDL might use PulseAudio, and
 * anything but Absent selects PulseOutput.
 */
#include "backends/audio/OutputChoice.h"

#include "backends/audio/PulseOutput.h"
#include "backends/audio/PulseServer.h"
#include "backends/audio/SdlOutput.h"

namespace zelk::audio {

OutputKind chooseOutput() {
    if (pulse::sdlMayUsePulse() && pulse::probe() != pulse::Server::Absent)
        return OutputKind::Pulse;
    return OutputKind::Sdl;
}

std::unique_ptr<AudioOutput> makeOutput() {
    if (chooseOutput() == OutputKind::Pulse) return std::make_unique<PulseOutput>();
    return std::make_unique<SdlOutput>();
}

} // namespace zelk::audio
