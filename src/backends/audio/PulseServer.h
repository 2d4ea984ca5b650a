#pragma once

namespace zelk::audio::pulse {

// What the PulseAudio server (or PipeWire's PulseAudio service) offers, asked
// through its own client library. SDL 2.26's PulseAudio driver dereferences
// the default sink's name while it starts, so it must never be started
// against a server that has no sink: this is asked first.
enum class Server { Absent, NoOutput, Ready };

// SDL's audio may go to the sound server: no SDL_AUDIODRIVER, or "pulseaudio".
bool sdlMayUsePulse();

// Connects, reads the default sink and disconnects, within a short time-out;
// never starts a server.
Server probe();

// Ends this process's playback streams on the server. SDL's audio thread
// waits on its stream for the next write request, which a sink with a long
// latency sends only seconds later; closing the device would wait for it.
// A stream that is gone wakes the thread at once.
void endOwnStreams();

} // namespace zelk::audio::pulse
