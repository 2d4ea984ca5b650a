#include "backends/audio/SdlOutput.h"

#include <span>
#include <string>

#include "backends/audio/OutputGain.h"
#include "backends/audio/SampleQueue.h"
#include "platform/MediaDevice.h"

namespace zelk::audio {

namespace {

constexpr int kPreferredRate = 44100;
constexpr Uint16 kBufferFrames = 1024; // about 23 ms

[[noreturn]] void noOutput() {
    throw platform::MediaError(std::string("No sound output device: ") + SDL_GetError());
}

} // namespace

SdlOutput::Subsystem::Subsystem() {
    // The player handles its own signals; SDL must not take them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Zelk music");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) noOutput();
}

SdlOutput::Subsystem::~Subsystem() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlOutput::SdlOutput(SampleQueue& queue, const OutputGain& gain) : queue_(queue), gain_(gain) {
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlOutput::callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // Any rate the device likes is fine: the decoder resamples to it.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) noOutput();
    format_ = {got.freq, got.channels};
    bufferFrames_ = got.samples;
    // Up to about a sixth of a second decoded ahead.
    queue_.configure(format_.channels, static_cast<std::size_t>(format_.rate / 6));
}

SdlOutput::~SdlOutput() {
    SDL_CloseAudioDevice(device_);
}

void SdlOutput::setRunning(bool running) {
    SDL_PauseAudioDevice(device_, running ? 0 : 1);
}

void SdlOutput::callback(void* self, Uint8* stream, int bytes) {
    auto& out = *static_cast<SdlOutput*>(self);
    std::span samples(reinterpret_cast<std::int16_t*>(stream),
                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    out.queue_.fill(samples);
    out.gain_.apply(samples.data(), samples.size() / static_cast<std::size_t>(out.format_.channels),
                    out.format_.channels);
}

} // namespace zelk::audio
