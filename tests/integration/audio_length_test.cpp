// The track properties' device: lengths of the fixtures without sound output.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioBackend.h"
#include "backends/audio/LazyAudioBackend.h"

namespace zelk::audiotest {
namespace {

using platform::MediaError;
using platform::MediaMode;

// One device takes the formats in turn, so each open() also has to work after the close() before
// it. Opening leaves the device Stopped with its length known, and no play() is needed for that.
TEST(LengthOnlyDevice, ReadsEachFormatsLengthAndNeverOpensTheOutput) {
    const struct {
        const char* file;
        std::int64_t ms;
        std::int64_t toleranceMs;
    } tracks[] = {
        {"sine_cbr.mp3", 1000, 26},    {"sine_vbr.mp3", 1000, 26}, {"sine_s16_stereo.wav", 1000, 1},
        {"sine_s24_mono.wav", 500, 1}, {"sine_v2.wma", 1000, 50},
    };
    audio::AudioBackend backend{ffmpegPlugin()};
    auto& info = backend.infoMedia();
    for (const auto& t : tracks) {
        SCOPED_TRACE(t.file);
        info.open(fixture(t.file));
        EXPECT_EQ(info.mode(), MediaMode::Stopped);
        EXPECT_NEAR(info.length(), t.ms, t.toleranceMs);
        info.close();
        EXPECT_EQ(info.mode(), MediaMode::NotOpen);
    }
    // The player's device beside it was never asked for sound.
    auto& player = dynamic_cast<audio::AudioMediaDevice&>(backend.media());
    // The format stays empty as long as no output has been opened. The reference cast above throws
    // if media() is of another type, which fails the test too.
    EXPECT_FALSE(player.outputFormat().has_value());
}

TEST(LengthOnlyDevice, FailuresCarryATextAndLeaveNothingOpen) {
    TempFolder dir;
    const std::string garbage = dir.file("garbage.mp3");
    writeBytes(garbage, std::string(4096, 'x'));
    audio::AudioBackend backend{ffmpegPlugin()};
    auto& info = backend.infoMedia();
    // A good file is open first, so the first failure in the loop must also drop that file:
    // NotOpen is expected, not a return to the earlier track.
    info.open(fixture("sine_cbr.mp3"));
    for (const std::string& path : {dir.file("missing.mp3"), dir.path().string(), garbage}) {
        SCOPED_TRACE(path);
        try {
            info.open(path);
            ADD_FAILURE() << "opened";
        } catch (const MediaError& e) {
            // The player's own texts, in Russian, naming the file.
            const std::string text = e.what();
            EXPECT_TRUE(text == "Не удалось открыть файл: " + path ||
                        text == "Файл не является звуковым: " + path)
                << text;
        }
        EXPECT_EQ(info.mode(), MediaMode::NotOpen);
        // A length left over from sine_cbr.mp3 would show here as a returned value instead of the
        // error.
        try {
            (void)info.length();
            ADD_FAILURE() << "a length while nothing is open";
        } catch (const MediaError& e) {
            EXPECT_STREQ(e.what(), "Устройство воспроизведения не открыто");
        }
    }
    // The device is still usable after three failed opens. Its play() throws even with a file
    // open, since it only serves lengths.
    info.open(fixture("sine_cbr.mp3"));
    EXPECT_THROW(info.play(), MediaError);
}

TEST(LengthOnlyDevice, ComesFromTheLazyModuleLikeThePlayersDevice) {
    audio::LazyAudioBackend audio(ZELK_AUDIO_MODULE_PATH);
    EXPECT_EQ(audio.infoMedia().mode(), MediaMode::NotOpen);
    audio.infoMedia().open(fixture("sine_s16_stereo.wav"));
    EXPECT_NEAR(audio.infoMedia().length(), 1000, 1);
    // The two devices keep separate state: a file opened for its length does not appear as open in
    // the player's device.
    EXPECT_EQ(audio.media().mode(), MediaMode::NotOpen);
    audio.infoMedia().close();
}

} // namespace
} // namespace zelk::audiotest
