// Files whose headers lie: refused at open with the unsupported-file error and
// little memory, or, where they are playable, never overflowing a count nor
// holding up the end of the program.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioBackend.h"
#include "backends/audio/DecodeThread.h"
#include "backends/audio/SampleQueue.h"
#include "backends/audio/SampleSource.h"

namespace zelk::audiotest {
namespace {

using platform::MediaError;
using platform::MediaMode;

class AudioCrafted : public ::testing::Test {
    ScopedEnvVar driver_{"SDL_AUDIODRIVER", "dummy"};
};

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

WavSpec wav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t frames) {
    WavSpec w;
    w.rate = rate;
    w.channels = channels;
    w.bits = bits;
    w.frames = frames;
    w.sample = [](std::uint32_t f) { return std::int16_t(f % 2 ? 4000 : -4000); };
    return w;
}

// The WMA fixture with its sample rate (in the stream's WAVEFORMATEX) changed.
std::string wmaAtRate(std::uint32_t rate) {
    std::string bytes = readBytes(fixture("sine_v2.wma"));
    const char kRate[] = {'\x44', '\xAC', 0, 0}; // 44100, little-endian
    const auto at = bytes.find(std::string(kRate, 4));
    EXPECT_NE(at, std::string::npos);
    std::memcpy(&bytes[at], &rate, sizeof rate);
    return bytes;
}

TEST_F(AudioCrafted, StreamsNoSoundCardPlaysAreRefusedAtOpenWithLittleMemory) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case refused[] = {
        {"1hz.wav", wavBytes(wav(1, 2, 16, 8000))}, // 32 KB
        {"7999hz.wav", wavBytes(wav(7999, 2, 16, 8000))},
        {"1mhz.wav", wavBytes(wav(1'000'000, 2, 16, 16000))}, // 65 KB
        {"800khz.wav", wavBytes(wav(800'000, 1, 16, 16000))},
        {"9-channels.wav", wavBytes(wav(44100, 9, 16, 4410))},
        {"255-channels.wav", wavBytes(wav(44100, 255, 16, 100))},
        {"no-channels.wav", wavBytes(wav(44100, 0, 16, 4410))},
        {"zero-bits.wav", wavBytes(wav(44100, 2, 0, 4410))},
        {"1mhz.wma", wmaAtRate(1'000'000)},
    };
    TempFolder dir;
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    const long rssBefore = peakRssKb();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeBytes(path, c.bytes);
        try {
            media.open(path);
            ADD_FAILURE() << "opened, " << media.length() << " ms";
        } catch (const MediaError& e) {
            const std::string text = e.what();
            EXPECT_TRUE(text == "Формат звука не поддерживается: " + path ||
                        text == "Файл не является звуковым: " + path)
                << text;
        }
        EXPECT_EQ(media.mode(), MediaMode::NotOpen);
    }
    // Before the fix a 1 Hz header alone made the decoder take gigabytes.
    EXPECT_LT(peakRssKb() - rssBefore, 64 * 1024);
}

TEST_F(AudioCrafted, StreamsAtTheEdgesOfWhatACardPlaysPlayToTheirEnd) {
    struct Case {
        const char* name;
        WavSpec spec;
    };
    const Case playable[] = {
        {"8khz.wav", wav(8000, 1, 16, 2000)},
        {"768khz.wav", wav(768'000, 2, 16, 192'000)},
        {"8-channels.wav", wav(44100, 8, 16, 11025)},
    };
    TempFolder dir;
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    for (const Case& c : playable) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        writeBytes(path, wavBytes(c.spec));
        media.open(path);
        EXPECT_EQ(media.length(), 250);
        media.play();
        ASSERT_TRUE(waitUntil([&] { return media.mode() == MediaMode::Stopped; }));
        EXPECT_EQ(media.position(), 250);
    }
}

TEST_F(AudioCrafted, HugeClaimedDurationResumesNearItsEndWithoutOverflow) {
    std::string bytes = readBytes(fixture("sine_v2.wma"));
    // The file properties object: its play duration (100 ns units) at byte 64.
    const std::string fileProperties(
        "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
    const auto at = bytes.find(fileProperties);
    ASSERT_NE(at, std::string::npos);
    const std::uint64_t huge = 0x7FFF'FFFF'FFFF'0000ull;
    std::memcpy(&bytes[at + 64], &huge, sizeof huge);
    TempFolder dir;
    const std::string path = dir.file("endless.wma");
    writeBytes(path, bytes);

    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    media.open(path);
    const std::int64_t claimed = media.length();
    EXPECT_GT(claimed, std::int64_t{1} << 40);
    // The start-up's resume: a stored position near the claimed end.
    media.setPosition(claimed - 1000);
    EXPECT_EQ(media.position(), claimed - 1000);
    EXPECT_EQ(media.mode(), MediaMode::Stopped);
    media.setPosition(claimed + 1000);
    EXPECT_EQ(media.position(), media.length());
    media.setPosition(claimed - 1000);
    media.play();
    // Nothing there to decode: the track ends where it stands.
    ASSERT_TRUE(waitUntil([&] { return media.mode() == MediaMode::Stopped; }));
    EXPECT_EQ(media.position(), media.length());
    EXPECT_GE(media.position(), 0);
    // And the real content still plays from the start.
    media.setPosition(0);
    media.play();
    EXPECT_TRUE(waitUntil([&] { return media.position() > 200; }));
}

TEST_F(AudioCrafted, ProgramEndsWithinASecondWhileAHeavyFileDecodes) {
    TempFolder dir;
    const std::string path = dir.file("heavy.wav");
    writeBytes(path, wavBytes(wav(768'000, 8, 16, 768'000))); // 12 MB, 8 channels
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    audio->media().open(path);
    audio->media().play();
    sleepMs(150);
    const auto start = std::chrono::steady_clock::now();
    audio.reset();
    // A hang guard, not a speed target: this took minutes with absurd files.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// A step that ignores cancel() and blocks until the test lets it go.
class StuckSource final : public audio::SampleSource {
public:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };
    explicit StuckSource(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    void seek(std::int64_t) override {}
    bool read(std::vector<std::int16_t>&) override {
        std::unique_lock lock(gate_->mutex);
        gate_->entered = true;
        gate_->changed.notify_all();
        gate_->changed.wait(lock, [&] { return gate_->released; });
        return false;
    }
    void cancel() override { cancelled = true; }
    std::atomic<bool> cancelled{false};

private:
    std::shared_ptr<Gate> gate_;
};

TEST(AudioDecodeThread, StopsWithinAMomentEvenWhenAStepNeverReturns) {
    auto gate = std::make_shared<StuckSource::Gate>();
    auto source = std::make_shared<StuckSource>(gate);
    auto queue = std::make_shared<audio::SampleQueue>();
    queue->configure(2, 1000, 500);
    auto thread = std::make_unique<audio::DecodeThread>(queue);
    thread->start(source, queue->restart(0, false, true), 0, 2);
    {
        std::unique_lock lock(gate->mutex);
        ASSERT_TRUE(
            gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->entered; }));
    }
    const auto start = std::chrono::steady_clock::now();
    thread.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(source->cancelled);
    EXPECT_LT(took, audio::DecodeThread::kStopWait + std::chrono::milliseconds(500));
    // The detached thread ends once its step does, holding what it uses.
    {
        std::lock_guard lock(gate->mutex);
        gate->released = true;
    }
    gate->changed.notify_all();
    EXPECT_TRUE(waitUntil([&] { return source.use_count() == 1; }));
}

} // namespace
} // namespace zelk::audiotest
