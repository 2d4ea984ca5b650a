// The real device and its PulseAudio output against a private PulseAudio
// server whose only sink the test unloads and loads again
// (tests/support/pulse_server.sh runs it: ctest's audio_contract_pulseaudio).
// Elsewhere these skip: they need that server, not the user's.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <pulse/volume.h>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioMediaDevice.h"
#include "backends/audio/DecoderTable.h"
#include "backends/audio/OutputChoice.h"
#include "backends/audio/OutputGain.h"
#include "backends/audio/PulseOutput.h"
#include "backends/audio/PulseServer.h"
#include "support/TempFolder.h"

namespace zelk::audiotest {
namespace {

using audio::AudioMediaDevice;
using platform::MediaError;
using platform::MediaMode;
namespace pulse = audio::pulse;

const char* const kUnloadSink = "pactl list short modules | awk '$2 == \"module-null-sink\" "
                                "{ print $1 }' | xargs -r -n1 pactl unload-module";
const char* const kLoadSink =
    "pactl load-module module-null-sink sink_name=zelk_sink rate=44100 channels=2 >/dev/null";

bool run(const char* command) {
    return std::system(command) == 0;
}

class PulseServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("ZELK_TEST_AUDIODRIVER");
        const char* server = std::getenv("ZELK_SOUND_SERVER");
        // PipeWire puts a stand-in sink in place of the last one: no loss to see.
        if (!driver || std::string(driver) != "pulseaudio" ||
            (server && std::string(server) != "pulseaudio" && !onPipeWireToo()) ||
            !std::getenv("PULSE_SERVER"))
            GTEST_SKIP() << "needs the private PulseAudio server of pulse_server.sh";
        WavSpec tone;
        tone.frames = 44100 * 30;
        tone.sample = [](std::uint32_t f) { return std::int16_t(f % 100 < 50 ? 8000 : -8000); };
        writeBytes(track, wavBytes(tone));
    }
    virtual bool onPipeWireToo() const { return false; }
    void TearDown() override {
        if (!IsSkipped() && pulse::probe() != pulse::Server::Ready) run(kLoadSink);
    }

    ScopedEnvVar driver_{"SDL_AUDIODRIVER", "pulseaudio"};
    test::TempFolder dir;
    std::string track = dir.file("tone.wav");
    audio::OutputGain gain;
    audio::DecoderTable decoders{ffmpegPlugin()};
};

TEST_F(PulseServerTest, ProbeTellsASinkFromNoSinkFromNoServer) {
    EXPECT_EQ(pulse::probe(), pulse::Server::Ready);
    ASSERT_TRUE(run(kUnloadSink));
    EXPECT_EQ(pulse::probe(), pulse::Server::NoOutput);
    {
        ScopedEnvVar nowhere("PULSE_SERVER", "unix:" + dir.file("no-server"));
        EXPECT_EQ(pulse::probe(), pulse::Server::Absent);
    }
    ASSERT_TRUE(run(kLoadSink));
    EXPECT_EQ(pulse::probe(), pulse::Server::Ready);
}

// The crash: SDL's driver started against a server without a sink. The file
// opens, play says why it cannot, and once a sink is there it plays.
TEST_F(PulseServerTest, NoSinkAtPlayIsSaidAndASinkLaterPlays) {
    ASSERT_TRUE(run(kUnloadSink));
    AudioMediaDevice media(gain, decoders);
    media.open(track);
    try {
        media.play();
        FAIL() << "played without a sink";
    } catch (const MediaError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Не удалось открыть устройство вывода звука: у звукового сервера нет выхода");
    }
    EXPECT_EQ(media.mode(), MediaMode::Stopped);
    ASSERT_TRUE(run(kLoadSink));
    media.play();
    EXPECT_TRUE(waitUntil([&] { return media.position() > 200; }));
}

// The last sink goes while playing, and again while paused: the position
// stands where it was heard, and playing goes on by itself with a new sink.
TEST_F(PulseServerTest, TheLastSinkGoingAndComingBackWhilePlaying) {
    AudioMediaDevice media(gain, decoders);
    media.open(track);
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.position() > 300; }));
    ASSERT_TRUE(run(kUnloadSink));
    ASSERT_TRUE(waitUntil([&] { return media.outputLost(); }));
    EXPECT_EQ(media.mode(), MediaMode::Playing);
    const auto heard = media.position();
    // SDL's driver, still connected to a server without a sink, crashed at the
    // next change of any source: a microphone comes and is turned down.
    ASSERT_TRUE(
        run("pactl load-module module-null-source source_name=zelk_mic >/dev/null && "
            "pactl set-source-volume zelk_mic 50% && pactl set-source-volume zelk_mic 70%"));
    sleepMs(600);
    EXPECT_EQ(media.position(), heard);
    ASSERT_TRUE(run(kLoadSink));
    EXPECT_TRUE(waitUntil([&] { return !media.outputLost(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(waitUntil([&] { return media.position() > heard + 200; }));

    media.pause();
    ASSERT_TRUE(run(kUnloadSink));
    sleepMs(600);
    EXPECT_FALSE(media.outputLost());
    EXPECT_EQ(media.mode(), MediaMode::Paused);
    ASSERT_TRUE(run(kLoadSink));
    media.pause();
    const auto resumed = media.position();
    EXPECT_TRUE(waitUntil([&] { return media.position() > resumed + 200; }));
}

// The raw volumes (left, right) of the one stream playing on the server.
std::optional<std::pair<long, long>> streamVolumes() {
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen("pactl list sink-inputs", "r"), pclose);
    if (!out) return std::nullopt;
    char line[512];
    while (std::fgets(line, sizeof line, out.get())) {
        const std::string text(line);
        const auto left = text.find("front-left: ");
        const auto right = text.find("front-right: ");
        if (text.find("Volume:") == std::string::npos || left == std::string::npos ||
            right == std::string::npos)
            continue;
        return std::pair(std::stol(text.substr(left + 12)), std::stol(text.substr(right + 13)));
    }
    return std::nullopt;
}

// On PulseAudio the level is the stream's own volume, set at the open and
// changed at once while playing (what the server holds is not heard at the
// old level); the server's kept volume for the player does not count.
class PulseLevelTest : public PulseServerTest {
    bool onPipeWireToo() const override { return true; }
};

TEST_F(PulseLevelTest, TheLevelIsTheStreamsVolumeFromTheOpenOn) {
    const auto raw = [](std::uint32_t level16) {
        return static_cast<long>(pa_sw_volume_from_linear(level16 / 65535.0));
    };
    gain.setLevel(0x40004000u);
    AudioMediaDevice media(gain, decoders);
    media.open(track);
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.position() > 200; }));
    EXPECT_EQ(streamVolumes(), std::pair(raw(0x4000), raw(0x4000)));
    gain.setLevel(0x0000FFFFu);
    EXPECT_TRUE(waitUntil([&] { return streamVolumes() == std::pair(raw(0xFFFF), 0L); }))
        << "the level set while playing did not reach the stream";
    EXPECT_EQ(raw(0xFFFF), static_cast<long>(PA_VOLUME_NORM));
    media.pause();
    gain.setLevel(0x80008000u);
    media.pause();
    EXPECT_TRUE(waitUntil([&] { return streamVolumes() == std::pair(raw(0x8000), raw(0x8000)); }));
}

// The latency the sink was configured to, in microseconds ("configured N usec").
std::optional<long> sinkConfiguredLatencyUs() {
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen("pactl list sinks", "r"), pclose);
    if (!out) return std::nullopt;
    char line[512];
    while (std::fgets(line, sizeof line, out.get())) {
        const std::string text(line);
        const auto at = text.find("configured ");
        if (text.find("Latency:") != std::string::npos && at != std::string::npos)
            return std::stol(text.substr(at + 11));
    }
    return std::nullopt;
}

// The sink's latency is what the stream asks for, and every stream on the
// sink pays for it: at half a millisecond the server woke two thousand times
// a second while the player played.
TEST_F(PulseServerTest, TheSinkRunsAtALongLatencyWhileThePlayerPlays) {
    AudioMediaDevice media(gain, decoders);
    media.open(track);
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.position() > 300; }));
    const auto latency = sinkConfiguredLatencyUs();
    ASSERT_TRUE(latency.has_value()) << "pactl told no configured latency";
    EXPECT_GE(*latency, 50'000) << "the sink runs at " << *latency << " us";
    // A seek (and the play after it, as a click does) goes on from the new place.
    media.setPosition(20'000);
    media.play();
    EXPECT_TRUE(waitUntil([&] { return media.position() > 20'300; }));
}

// The longest run of quiet frames (both sides under 1000) in what the sink's
// monitor records over `seconds` from when `then` has run.
template <class Then> std::optional<long> longestQuietRun(int seconds, Then then) {
    std::unique_ptr<FILE, int (*)(FILE*)> in(
        popen("timeout 10 parec --raw --format=s16le --rate=44100 --channels=2 "
              "--latency-msec=20 -d zelk_sink.monitor 2>/dev/null",
              "r"),
        pclose);
    if (!in) return std::nullopt;
    sleepMs(200); // recording
    then();
    std::vector<std::int16_t> samples(std::size_t{44100} * 2 * static_cast<std::size_t>(seconds));
    if (std::fread(samples.data(), sizeof(std::int16_t), samples.size(), in.get()) !=
        samples.size())
        return std::nullopt;
    long longest = 0, run = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        const bool quiet = std::abs(samples[i]) < 1000 && std::abs(samples[i + 1]) < 1000;
        run = quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// After a seek the server asks for more than the decode queue holds: what
// the queue has not got yet comes a moment later, never silence in between.
TEST_F(PulseServerTest, ASeekPlaysOnWithoutAGap) {
    AudioMediaDevice media(gain, decoders);
    media.open(track);
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.position() > 300; }));
    const auto quiet = longestQuietRun(3, [&] {
        media.setPosition(10'000);
        media.play();
    });
    ASSERT_TRUE(quiet.has_value()) << "the monitor could not be recorded";
    // The seek itself may be a few milliseconds of nothing; a gap is hundreds.
    EXPECT_LT(*quiet, 44100 / 20) << "a gap of " << *quiet * 1000 / 44100 << " ms";
}

// Where SDL would meet a server that answers, PulseAudio's own library plays,
// a server without a sink too (the output says so at play); SDL for any
// other driver and when no server answers.
TEST_F(PulseServerTest, ThePlayersOutputIsPulseAudiosOwnWhereAServerAnswers) {
    using audio::OutputKind;
    struct Case {
        const char* driver;
        bool server;
        OutputKind kind;
    };
    const Case cases[] = {{"pulseaudio", true, OutputKind::Pulse}, {"", true, OutputKind::Pulse},
                          {"dummy", true, OutputKind::Sdl},        {"alsa", true, OutputKind::Sdl},
                          {"pulseaudio", false, OutputKind::Sdl},  {"", false, OutputKind::Sdl}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("SDL_AUDIODRIVER=") + c.driver + (c.server ? "" : ", no server"));
        ScopedEnvVar driver("SDL_AUDIODRIVER", c.driver);
        std::optional<ScopedEnvVar> nowhere;
        if (!c.server) nowhere.emplace("PULSE_SERVER", "unix:" + dir.file("no-server"));
        EXPECT_EQ(audio::chooseOutput(), c.kind);
    }
    EXPECT_NE(dynamic_cast<audio::PulseOutput*>(audio::makeOutput().get()), nullptr);
    ASSERT_TRUE(run(kUnloadSink));
    EXPECT_EQ(audio::chooseOutput(), OutputKind::Pulse);
}

// Counts the calls back and the threads they come on.
class CountingSource final : public audio::AudioSource {
public:
    void render(std::span<std::int16_t> out, std::int64_t latencyFrames) override {
        std::fill(out.begin(), out.end(), std::int16_t{0});
        if (latencyFrames < 0) negativeLatency = true;
        if (std::this_thread::get_id() == caller) onCaller = true;
        ++calls;
    }
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> calls{0};
    std::atomic<bool> onCaller{false};
    std::atomic<bool> negativeLatency{false};
};

// The output on its own: calls back on its own thread only while started,
// tells a killed stream as a failure, refuses a server without a sink and
// opens again once a sink is back; close is safe in every state.
TEST_F(PulseServerTest, PulseOutputCallsBackWhileStartedAndTellsTheSinkGone) {
    audio::PulseOutput output;
    CountingSource source;
    output.close(); // never opened
    const audio::OutputFormat format{44100, 2};
    EXPECT_EQ(output.open(format, true, source), format);
    EXPECT_EQ(output.failure(), std::nullopt);
    sleepMs(300);
    EXPECT_EQ(source.calls.load(), 0) << "called back while paused";
    output.start();
    ASSERT_TRUE(waitUntil([&] { return source.calls.load() > 5; }));
    output.pause();
    const int paused = source.calls.load();
    sleepMs(300);
    EXPECT_EQ(source.calls.load(), paused) << "called back after pause";
    output.start();
    ASSERT_TRUE(waitUntil([&] { return source.calls.load() > paused + 3; }));
    EXPECT_FALSE(source.onCaller.load());
    EXPECT_FALSE(source.negativeLatency.load());

    ASSERT_TRUE(run(kUnloadSink));
    ASSERT_TRUE(waitUntil([&] { return output.failure().has_value(); }));
    output.start(); // on a dead stream: nothing
    output.pause();
    output.close();
    output.close();
    EXPECT_EQ(output.failure(), std::nullopt);
    try {
        output.open(format, false, source);
        FAIL() << "opened without a sink";
    } catch (const MediaError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Не удалось открыть устройство вывода звука: у звукового сервера нет выхода");
    }
    EXPECT_EQ(output.failure(), std::nullopt);
    ASSERT_TRUE(run(kLoadSink));
    EXPECT_EQ(output.open(format, false, source), format);
    output.start();
    const int before = source.calls.load();
    EXPECT_TRUE(waitUntil([&] { return source.calls.load() > before + 3; }));
    // Closed while playing: nothing calls back once close has returned.
    output.close();
    const int closed = source.calls.load();
    sleepMs(200);
    EXPECT_EQ(source.calls.load(), closed);
}

} // namespace
} // namespace zelk::audiotest
