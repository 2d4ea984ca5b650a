#pragma once
#include <memory>

#include "backends/audio/AudioOutput.h"

namespace zelk::audio {

// PulseAudio's own library where SDL would play through a PulseAudio server
// that answers (SDL's driver for it is not safe when sinks come and go);
// SDL for every other driver and when no server answers.
enum class OutputKind { Sdl, Pulse };

OutputKind chooseOutput();
std::unique_ptr<AudioOutput> makeOutput();

} // namespace zelk::audio
