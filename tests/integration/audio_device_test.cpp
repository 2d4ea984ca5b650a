// The real media device on the fixtures, with SDL's dummy output (set by ctest).
#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioBackend.h"

namespace zelk::audiotest {
namespace {

using platform::MediaDevice;
using platform::MediaError;
using platform::MediaMode;

// The tolerance is applied twice: to the opened length against ms, and to the final length against
// the opened one. A 1000 ms MP3 could thus open as 1026 and end as 1052 and still pass.
struct Track {
    const char* file;
    std::int64_t ms;          // what the file holds
    std::int64_t toleranceMs; // how far the opened length may be from it
};

// One MP3 frame (1152 samples at 44.1 kHz) is 26 ms.
const Track kTracks[] = {
    {"sine_cbr.mp3", 1000, 26},
    // Without an info tag the encoder's delay and padding stay in the stream.
    {"sine_cbr_noxing.mp3", 1045, 26},
    {"sine_vbr.mp3", 1000, 26},
    {"sine_s16_stereo.wav", 1000, 1},
    {"sine_u8_mono.wav", 1000, 1},
    {"sine_s24_mono.wav", 500, 1},
    {"sine_f32_stereo.wav", 500, 1},
    // A WMA frame is 2048 samples at 44.1 kHz, 46 ms.
    {"sine_v2.wma", 1000, 50},
    {"sine_v1.wma", 1000, 50},
};

// Runs on SDL's dummy output also outside ctest.
class AudioDevice : public ::testing::Test {
    ScopedEnvVar driver_{"SDL_AUDIODRIVER", "dummy"};
};

// The same device goes through four routes to having no file: nothing opened yet, a failed open, a
// failed open during playback, and close. All must leave it refusing in the same way.
TEST_F(AudioDevice, RefusesTransportWhileNoFileIsOpen) {
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    SCOPED_TRACE("before any open");
    expectNotOpen(media);

    EXPECT_THROW(media.open(fixture("no-such-file.mp3")), MediaError);
    {
        SCOPED_TRACE("after a failed open");
        expectNotOpen(media);
    }

    media.open(fixture("sine_cbr.mp3"));
    media.play();
    // The playing file is given up even though the new one cannot be opened, so a caller cannot
    // count on the old track going on after the exception.
    EXPECT_THROW(media.open(fixture("no-such-file.mp3")), MediaError);
    {
        SCOPED_TRACE("a failed open closes the file that was open");
        expectNotOpen(media);
    }

    media.open(fixture("sine_cbr.mp3"));
    media.close();
    SCOPED_TRACE("after close");
    expectNotOpen(media);
}

// All tracks run on one device without a close between them, so the checks after open also show
// that nothing of the previous track's position or mode is left over.
TEST_F(AudioDevice, PlaysEachFormatToItsEnd) {
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    for (const Track& track : kTracks) {
        SCOPED_TRACE(track.file);
        media.open(fixture(track.file));
        const std::int64_t opened = media.length();
        EXPECT_NEAR(opened, track.ms, track.toleranceMs);
        EXPECT_EQ(media.mode(), MediaMode::Stopped);
        EXPECT_EQ(media.position(), 0);

        // Taken before play, so the measured time can come out too long but not too short, and the
        // lower bound below stays fair.
        const auto start = std::chrono::steady_clock::now();
        media.play();
        EXPECT_EQ(media.mode(), MediaMode::Playing);
        std::int64_t last = 0;
        bool ordered = true;
        // The condition checks the position on every poll as well as waiting for the end. Once
        // ordered turns false it stays false, so a single bad reading is reported after the loop.
        const bool ended = waitUntil(
            [&] {
                // Position is read before length and mode. If it already equals the length, the
                // mode read afterwards must have left Playing; reading the mode first could catch
                // the end happening between the two calls and fail for nothing.
                const std::int64_t p = media.position();
                const std::int64_t length = media.length();
                ordered = ordered && p >= last && p <= length;
                // The end is seen as position == length: only once it has all been heard.
                if (p == length) ordered = ordered && media.mode() != MediaMode::Playing;
                last = p;
                return media.mode() != MediaMode::Playing;
            },
            std::chrono::milliseconds(track.ms + 3000));
        // For a 1000 ms track at least 800 ms must pass; the missing fifth is slack for buffering
        // and timing.
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(ended) << "still playing at " << media.position();
        EXPECT_TRUE(ordered) << "position went back or past the length";
        EXPECT_EQ(media.mode(), MediaMode::Stopped);
        EXPECT_EQ(media.position(), media.length());
        EXPECT_NEAR(media.length(), opened, track.toleranceMs);
        // Played, not decoded: the position cannot run ahead of the output.
        EXPECT_GE(took, std::chrono::milliseconds(track.ms * 8 / 10));
    }
}

TEST_F(AudioDevice, PauseHoldsThePositionAndStopKeepsTheFile) {
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    media.open(fixture("sine_s16_stereo.wav"));
    // Pausing a stopped device is neither an error nor a start: the mode stays Stopped.
    media.pause(); // nothing to pause yet
    EXPECT_EQ(media.mode(), MediaMode::Stopped);
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.position() >= 200; }));

    media.pause();
    EXPECT_EQ(media.mode(), MediaMode::Paused);
    const std::int64_t paused = media.position();
    // A quarter of a second is long enough for a position that was still running to show a visible
    // change.
    sleepMs(250);
    EXPECT_EQ(media.position(), paused);
    EXPECT_EQ(media.mode(), MediaMode::Paused);

    // pause is a toggle: a second call resumes from the held position, with no play in between.
    media.pause();
    EXPECT_EQ(media.mode(), MediaMode::Playing);
    ASSERT_TRUE(waitUntil([&] { return media.position() >= paused + 100; }));
    EXPECT_LT(media.position(), media.length());

    media.stop();
    EXPECT_EQ(media.mode(), MediaMode::Stopped);
    const std::int64_t stopped = media.position();
    // The wait above let playback pass the paused point by 100 ms, so stop must report the place
    // reached, neither rewinding to 0 nor falling back to the pause.
    EXPECT_GT(stopped, paused);
    sleepMs(150);
    EXPECT_EQ(media.position(), stopped);
    EXPECT_EQ(media.length(), 1000);
    EXPECT_NO_THROW(media.eject());

    media.play(); // from where it stopped
    EXPECT_GE(media.position(), stopped);
    // Moving on by more than 50 ms shows that playback really resumed, since standing still would
    // already satisfy the check before it.
    ASSERT_TRUE(waitUntil([&] { return media.position() > stopped + 50; }));
    EXPECT_TRUE(waitUntil([&] { return media.mode() == MediaMode::Stopped; }));
    EXPECT_EQ(media.position(), media.length());
}

TEST_F(AudioDevice, SetPositionMovesThereAndStandsStill) {
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    media.open(fixture("sine_cbr.mp3"));
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.position() >= 100; }));

    media.setPosition(600);
    // Seeking during playback also stops it, so a caller who wants the sound to go on must call
    // play again.
    EXPECT_EQ(media.mode(), MediaMode::Stopped);
    EXPECT_EQ(media.position(), 600);
    sleepMs(150);
    EXPECT_EQ(media.position(), 600);

    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.position() > 650; }));
    // The wait ends just past 650, so 900 leaves room for a slow poll while still excluding a jump
    // to the end near 1000.
    EXPECT_LT(media.position(), 900);

    // A negative target is clamped to the start instead of being refused.
    media.setPosition(-40);
    EXPECT_EQ(media.position(), 0);

    // At the end (or past it) it stands at the end; play starts again from 0.
    media.setPosition(media.length() + 500);
    EXPECT_EQ(media.position(), media.length());
    EXPECT_EQ(media.mode(), MediaMode::Stopped);
    media.play();
    EXPECT_EQ(media.mode(), MediaMode::Playing);
    // A start from the old position would read about 1000 here, so a value under 100 shows that
    // play went back to the beginning.
    EXPECT_LT(media.position(), 100);
    ASSERT_TRUE(waitUntil([&] { return media.position() >= 50; }));
    EXPECT_LT(media.position(), 500);
}

// The second file is opened with no stop or close first. Its 500 ms differ from the first one's
// 1000, so a length left over from the old file would be noticed.
TEST_F(AudioDevice, OpeningAnotherFileReplacesThePlayingOne) {
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    media.open(fixture("sine_s16_stereo.wav"));
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.position() >= 300; }));

    media.open(fixture("sine_s24_mono.wav"));
    EXPECT_EQ(media.mode(), MediaMode::Stopped);
    EXPECT_EQ(media.position(), 0);
    EXPECT_EQ(media.length(), 500);
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.mode() == MediaMode::Stopped; }));
    EXPECT_EQ(media.position(), 500);
}

TEST_F(AudioDevice, WithoutSoundOutputKeepsTheFileAndSaysWhyAtPlay) {
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    {
        // Overrides the fixture's dummy driver for this block alone. The closing brace must come
        // before the last play, which relies on a working output again.
        ScopedEnvVar noDriver("SDL_AUDIODRIVER", "no-such-driver");
        // Opening succeeds with no usable output, since the sound device is first needed at play.
        // Length and mode are therefore available on a machine without sound.
        media.open(fixture("sine_cbr.mp3"));
        EXPECT_EQ(media.mode(), MediaMode::Stopped);
        EXPECT_NEAR(media.length(), 1000, 26);
        // The second attempt shows that a failed play leaves the device as it was: the same error,
        // still Stopped, still at 0.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                media.play();
                FAIL() << "played without a sound output";
            } catch (const MediaError& e) {
                EXPECT_TRUE(std::string(e.what()).starts_with(
                    "Не удалось открыть устройство вывода звука: "))
                    << e.what();
            }
            EXPECT_EQ(media.mode(), MediaMode::Stopped);
            EXPECT_EQ(media.position(), 0);
        }
    }
    // Once there is an output again the same file plays.
    media.play();
    EXPECT_EQ(media.mode(), MediaMode::Playing);
    EXPECT_TRUE(waitUntil([&] { return media.position() > 100; }));
}

} // namespace
} // namespace zelk::audiotest
