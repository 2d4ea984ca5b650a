// What the device sends out, caught with SDL's disk output: the track's own
// samples, at the output level, from the right place after a seek.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioBackend.h"

namespace zelk::audiotest {
namespace {

using platform::MediaDevice;
using platform::MediaMode;

// The first channel of everything the output wrote, at the output's rate.
struct Capture {
    std::vector<std::int16_t> left;
    int rate = 0;
};

// Runs `scenario` on a backend whose output goes to a file, then reads it.
Capture capture(const std::function<void(audio::AudioBackend&)>& scenario) {
    TempFolder dir;
    const std::string file = dir.file("out.raw");
    Capture result;
    int channels = 0;
    {
        ScopedEnvVar driver("SDL_AUDIODRIVER", "disk");
        ScopedEnvVar target("SDL_DISKAUDIOFILE", file);
        auto audio = audio::makeAudioBackend(ffmpegPlugin());
        scenario(*audio);
        auto& device = static_cast<audio::AudioMediaDevice&>(audio->media());
        if (auto format = device.outputFormat()) {
            result.rate = format->rate;
            channels = format->channels;
        }
    } // the output closes its file here
    const auto bytes = readBytes(file);
    if (channels == 0) return result;
    const std::size_t frames = bytes.size() / sizeof(std::int16_t) / channels;
    result.left.resize(frames);
    for (std::size_t f = 0; f < frames; ++f)
        std::memcpy(&result.left[f], &bytes[f * channels * sizeof(std::int16_t)],
                    sizeof(std::int16_t));
    return result;
}

void playToEnd(MediaDevice& media) {
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.mode() != MediaMode::Playing; }));
}

// The output without the silence written while nothing played.
std::vector<std::int16_t> sound(const std::vector<std::int16_t>& s) {
    constexpr std::size_t kGap = 16; // a sine never stays at 0 this long
    std::vector<std::int16_t> kept;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i;
        while (j < s.size() && s[j] == 0)
            ++j;
        if (j - i < kGap) kept.insert(kept.end(), s.begin() + i, s.begin() + j);
        if (j < s.size()) kept.push_back(s[j]);
        i = j + 1;
    }
    return kept;
}

std::vector<std::size_t> risingZeroCrossings(const std::vector<std::int16_t>& s) {
    std::vector<std::size_t> at;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) at.push_back(i);
    return at;
}

double frequency(const std::vector<std::int16_t>& s, int rate) {
    const auto at = risingZeroCrossings(s);
    if (at.size() < 2) return 0;
    return (at.size() - 1) * static_cast<double>(rate) /
           static_cast<double>(at.back() - at.front());
}

int peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (auto v : s)
        p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

// Where the steps fixture's 500 Hz turns into 1000 Hz, in samples of `s`.
std::size_t stepAt(const std::vector<std::int16_t>& s, int rate) {
    const auto at = risingZeroCrossings(s);
    const double shortPeriod = rate / 750.0; // between both periods
    for (std::size_t i = 1; i < at.size(); ++i)
        if (static_cast<double>(at[i] - at[i - 1]) < shortPeriod) return at[i - 1];
    return s.size();
}

double ms(std::size_t samples, int rate) {
    return samples * 1000.0 / rate;
}

TEST(AudioOutput, PlaysTheTracksOwnSamples) {
    for (const char* file : {"sine_cbr.mp3", "sine_vbr.mp3", "sine_s16_stereo.wav",
                             "sine_u8_mono.wav", "sine_v2.wma"}) {
        SCOPED_TRACE(file);
        std::int64_t length = 0;
        const Capture out = capture([&](audio::AudioBackend& audio) {
            audio.media().open(fixture(file));
            playToEnd(audio.media());
            length = audio.media().length();
        });
        ASSERT_GT(out.rate, 0);
        const auto heard = sound(out.left);
        EXPECT_NEAR(frequency(heard, out.rate), 440.0, 3.0);
        EXPECT_NEAR(peak(heard), 16384, 1600); // the fixtures are at half of full scale
        EXPECT_NEAR(ms(heard.size(), out.rate), static_cast<double>(length), 30.0);
    }
}

TEST(AudioOutput, AppliesTheOutputLevelToEveryTrack) {
    auto playedPeak = [](std::uint32_t level) {
        const Capture out = capture([&](audio::AudioBackend& audio) {
            audio.outputLevel().setLevel(level);
            EXPECT_EQ(audio.outputLevel().level(), level);
            audio.media().open(fixture("sine_s16_stereo.wav"));
            audio.media().play();
            EXPECT_TRUE(waitUntil([&] { return audio.media().position() >= 300; }));
            audio.media().stop();
        });
        EXPECT_GT(out.left.size(), 0u);
        return peak(out.left);
    };
    const int full = playedPeak(0xFFFFFFFFu);
    EXPECT_NEAR(full, 16384, 200);
    EXPECT_NEAR(playedPeak(0x7FA37FA3u) / static_cast<double>(full), 0x7FA3 / 65535.0, 0.01);
    EXPECT_EQ(playedPeak(0), 0);
}

TEST(AudioOutput, LevelChangeIsHeardWithinABuffer) {
    std::int64_t silencedAt = 0;
    const Capture out = capture([&](audio::AudioBackend& audio) {
        audio.media().open(fixture("sine_s16_stereo.wav"));
        audio.media().play();
        ASSERT_TRUE(waitUntil([&] { return audio.media().position() >= 300; }));
        audio.outputLevel().setLevel(0);
        silencedAt = audio.media().position();
        sleepMs(200);
        audio.media().stop();
    });
    const double loud = ms(sound(out.left).size(), out.rate);
    // Heard up to the position, plus at most the buffers already in the device.
    EXPECT_GE(loud, static_cast<double>(silencedAt) - 1);
    EXPECT_LE(loud, static_cast<double>(silencedAt) + 60);
}

TEST(AudioOutput, SeekLandsOnTheTarget) {
    struct Steps {
        const char* file;
        double stepMs; // where 500 Hz turns into 1000 Hz, played from the start
    };
    // FFmpeg's WMA encoder loses its first frame (46 ms) of the input.
    for (const Steps steps :
         {Steps{"steps.wav", 1000}, Steps{"steps.mp3", 1000}, Steps{"steps.wma", 954}}) {
        SCOPED_TRACE(steps.file);
        std::int64_t length = 0;
        const Capture out = capture([&](audio::AudioBackend& audio) {
            audio.media().open(fixture(steps.file));
            audio.media().setPosition(800);
            playToEnd(audio.media());
            length = audio.media().length();
        });
        const auto heard = sound(out.left);
        EXPECT_NEAR(ms(stepAt(heard, out.rate), out.rate), steps.stepMs - 800, 30.0);
        EXPECT_NEAR(ms(heard.size(), out.rate), static_cast<double>(length - 800), 30.0);
    }
}

TEST(AudioOutput, SeekDropsWhatWasBufferedBeforeIt) {
    std::int64_t seekedFrom = 0;
    const Capture out = capture([&](audio::AudioBackend& audio) {
        auto& media = audio.media();
        media.open(fixture("steps.wav"));
        media.play();
        ASSERT_TRUE(waitUntil([&] { return media.position() >= 300; }));
        seekedFrom = media.position();
        media.setPosition(1100);
        EXPECT_EQ(media.position(), 1100);
        playToEnd(media);
    });
    const auto heard = sound(out.left);
    const double before = ms(stepAt(heard, out.rate), out.rate);
    // What was decoded ahead but not yet played must not come out.
    EXPECT_GE(before, static_cast<double>(seekedFrom) - 1);
    EXPECT_LE(before, static_cast<double>(seekedFrom) + 60);
    EXPECT_NEAR(ms(heard.size(), out.rate) - before, 400.0, 40.0);
}

} // namespace
} // namespace zelk::audiotest
