#include "backends/audio/SdlOutput.h"

#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "backends/audio/PulseServer.h"
#include "platform/MediaDevice.h"

namespace zelk::audio {

namespace {

// A started device that has not asked for a buffer this long is taken as
// gone (a sound server that hangs); the poll notices within a second.
constexpr std::int64_t kStallMs = 700;

// The one text of every failure to open the output, with its reason.
[[noreturn]] void noOutput(std::string_view why) {
    throw platform::MediaError(
        std::string("Не удалось открыть устройство вывода звука: ").append(why));
}

} // namespace

SdlOutput::~SdlOutput() {
    close();
}

std::int64_t SdlOutput::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

OutputFormat SdlOutput::open(const OutputFormat& wanted, bool exact, AudioSource& source) {
    close();
    // SDL's PulseAudio driver must not start against a server without a
    // sink (it crashes): ask the server first, and leave SDL alone then.
    if (pulse::sdlMayUsePulse() && pulse::probe() == pulse::Server::NoOutput)
        noOutput("у звукового сервера нет выхода");
    // The player handles its own signals; SDL must not take them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Zelk music");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) noOutput(SDL_GetError());
    subsystem_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    pulse_ = driver != nullptr && std::string_view(driver) == "pulseaudio";

    source_ = &source;
    SDL_AudioSpec want{};
    want.freq = wanted.rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = static_cast<Uint16>(outputBufferFrames(wanted.rate));
    want.callback = &SdlOutput::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // A device reopened after a loss keeps the format the decoder makes;
    // SDL converts if the new device differs.
    const int changes = exact ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, exact ? nullptr : &got, changes);
    if (device_ == 0) {
        const std::string why = SDL_GetError(); // close() may set another error
        close();
        noOutput(why);
    }
    format_ = exact ? wanted : OutputFormat{got.freq, got.channels};
    bufferFrames_ = exact ? want.samples : got.samples;
    started_ = false;
    letFirstPassGo();
    return format_;
}

// SDL's thread asks for its first buffer the moment it starts, the later ones
// a buffer apart. A play() that came before that first pass would be heard at
// once, ahead of a seek that follows it at once (the start-up's resume does
// that): the first pass goes by in silence while nothing plays yet.
void SdlOutput::letFirstPassGo() {
    constexpr int kFirstPassWaitMs = 100;
    firstPass_.store(true);
    SDL_PauseAudioDevice(device_, 0);
    for (int waited = 0; firstPass_.load() && waited < kFirstPassWaitMs; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SDL_PauseAudioDevice(device_, 1);
    firstPass_.store(false);
}

void SdlOutput::start() {
    if (device_ == 0) return;
    lastCallbackMs_.store(nowMs(), std::memory_order_relaxed);
    started_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

void SdlOutput::pause() {
    if (device_ == 0) return;
    started_ = false;
    SDL_PauseAudioDevice(device_, 1);
}

void SdlOutput::close() {
    if (device_ != 0) {
        // SDL's thread would otherwise wait for the server's next request.
        if (pulse_) pulse::endOwnStreams();
        SDL_CloseAudioDevice(device_);
    }
    device_ = 0;
    started_ = false;
    source_ = nullptr;
    // Down with the device: connected to a server that has lost its last
    // sink, SDL's driver crashes at the next change of a source or sink.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    pulse_ = false;
}

std::optional<std::string> SdlOutput::failure() {
    if (device_ == 0) return std::nullopt;
    // SDL marks a device that went away (unplugged, server restarted) stopped.
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
        return std::string("устройство вывода звука отключено");
    if (started_ && nowMs() - lastCallbackMs_.load(std::memory_order_relaxed) > kStallMs)
        return std::string("устройство вывода звука не отвечает");
    return std::nullopt;
}

void SdlOutput::callback(void* self, Uint8* stream, int bytes) {
    auto& out = *static_cast<SdlOutput*>(self);
    out.lastCallbackMs_.store(nowMs(), std::memory_order_relaxed);
    if (out.firstPass_.exchange(false)) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    std::span samples(reinterpret_cast<std::int16_t*>(stream),
                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    // The buffer handed over now is heard by the time the next is asked for.
    out.source_->render(samples, out.bufferFrames_);
}

} // namespace zelk::audio
