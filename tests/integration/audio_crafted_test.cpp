// Files whose headers lie: refused at open with the unsupported-file error and
// little memory, or, where they are playable, never overflowing a count nor
// holding up the end of the program.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioBackend.h"
#include "backends/audio/DecodeThread.h"
#include "backends/audio/DecoderTable.h"
#include "backends/audio/FfmpegPlugin.h"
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

std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// 182 bytes whose LIST chunk (and the INFO entry in it) claim 544 MB.
std::string wavWithHugeList(std::uint16_t codingTag) {
    constexpr std::uint32_t kClaim = 544u << 20;
    std::string fmt = "fmt " + le32(16);
    fmt += std::string{static_cast<char>(codingTag & 0xFF), static_cast<char>(codingTag >> 8)};
    fmt += std::string("\x02\x00", 2) + le32(44100) + le32(44100 * 4) +
           std::string("\x04\x00\x10\x00", 4);
    std::string list = "LIST" + le32(kClaim) + "INFO" + "INAM" + le32(kClaim - 12);
    std::string bytes = "RIFF" + le32(kClaim + 64) + "WAVE" + fmt + list;
    bytes.resize(182, 'x');
    return bytes;
}

// An ID3v2.3 tag of 256 MB (one picture frame, a hole in the file) before
// a fixture (the one-second MP3).
void writeWithHugeTag(const std::string& path, const char* audio = "sine_cbr.mp3") {
    constexpr std::uint32_t kTag = (1u << 28) - 1; // the most a tag can claim
    std::string head = std::string("ID3\x03\x00\x00", 6);
    for (int shift = 21; shift >= 0; shift -= 7)
        head.push_back(static_cast<char>((kTag >> shift) & 0x7F));
    const std::uint32_t frame = kTag - 10;
    head += "APIC";
    for (int shift = 24; shift >= 0; shift -= 8)
        head.push_back(static_cast<char>((frame >> shift) & 0xFF));
    head += std::string("\x00\x00\x00image/png\x00\x03\x00", 15);
    std::ofstream out(path, std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.seekp(10 + kTag); // the rest of the tag stays a hole: no disk taken
    const std::string file = readBytes(fixture(audio));
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

struct ChildResult {
    long growthKb = -1;   // peak resident memory above where the work started
    std::int64_t ms = -1; // the length it opened with, or -1 for an error
};

// Runs `work` in a child process, so that neither the test's own peak nor
// another test's allocations count: the child's peak is reset first
// (clear_refs), after `warm` has loaded what every file needs anyway.
ChildResult inChild(const std::function<void()>& warm, const std::function<std::int64_t()>& work) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        warm();
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKb("VmRSS");
        ChildResult result;
        result.ms = work();
        result.growthKb = statusKb("VmHWM") - before;
        const bool written = ::write(pipeFds[1], &result, sizeof result) == sizeof result;
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeFds[1]);
    ChildResult result;
    if (pid < 0 || ::read(pipeFds[0], &result, sizeof result) != sizeof result) result = {};
    ::close(pipeFds[0]);
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return result;
}

TEST_F(AudioCrafted, SizesClaimedByHeadersAndTagsTakeNoMemory) {
    TempFolder dir;
    const std::string hugeTag = dir.file("huge-tag.mp3");
    writeWithHugeTag(hugeTag);
    const std::string hugeTagProbed = dir.file("huge-tag.wma"); // FFmpeg finds an MP3
    std::filesystem::copy_file(hugeTag, hugeTagProbed);
    const std::string listPcm = dir.file("list.wav");
    writeBytes(listPcm, wavWithHugeList(1));
    const std::string listAdpcm = dir.file("list-adpcm.wav"); // FFmpeg's to read
    writeBytes(listAdpcm, wavWithHugeList(2));
    const struct {
        std::string path;
        bool plays;
    } cases[] = {{hugeTag, true}, {hugeTagProbed, false}, {listPcm, false}, {listAdpcm, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const ChildResult result = inChild(
            [] {
                // FFmpeg and the decoders' own buffers, which any file costs.
                audio::DecoderTable warm(ffmpegPlugin());
                (void)warm.open(fixture("sine_v2.wma"), {44100, 2});
                (void)warm.open(fixture("sine_cbr.mp3"), {44100, 2});
            },
            [&] {
                const audio::DecoderTable decoders(ffmpegPlugin());
                try {
                    auto decoder = decoders.open(c.path, {44100, 2});
                    std::vector<std::int16_t> out;
                    decoder->read(out);
                    return decoder->estimatedLengthMs();
                } catch (const MediaError&) {
                    return std::int64_t{-1};
                }
            });
        ASSERT_GE(result.growthKb, 0) << "the child did not report";
        // Before the fix a tag or chunk took its claimed size: 256 or 544 MB.
        EXPECT_LT(result.growthKb, 32 * 1024);
        if (c.plays) {
            EXPECT_NEAR(result.ms, 1000, 26);
        }
    }
}

// What the process has read from files so far (pread included).
long long bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// FFmpeg read such a tag through before probing, on the caller's thread: half
// a second at 100 MB. Skipped by its size, the file opens as it would without.
TEST_F(AudioCrafted, AnId3TagInFrontOfWhatFfmpegReadsIsSkippedBySize) {
    TempFolder dir;
    const audio::DecoderTable decoders(ffmpegPlugin());
    // A WAV behind a tag is no RIFF file for the WAV reader: FFmpeg probes it, so the
    // tagged files are held against FFmpeg's reading of the plain ones.
    audio::FfmpegPlugin ffmpeg(ffmpegPlugin());
    for (const char* name : {"sine_v2.wma", "sine_s16_stereo.wav"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(std::string("tagged-") + name);
        writeWithHugeTag(path, name);
        std::vector<std::int16_t> plain;
        const std::int64_t length = [&] {
            auto decoder = ffmpeg.open(fixture(name), {44100, 2});
            decoder->read(plain);
            return decoder->estimatedLengthMs();
        }();
        const long long before = bytesRead();
        auto decoder = decoders.open(path, {44100, 2});
        EXPECT_LT(bytesRead() - before, 4 << 20);
        EXPECT_EQ(decoder->estimatedLengthMs(), length);
        std::vector<std::int16_t> tagged;
        decoder->read(tagged);
        EXPECT_EQ(tagged, plain);
        // And back to the start: seeks land within the file past the tag.
        decoder->seek(0);
        tagged.clear();
        decoder->read(tagged);
        EXPECT_EQ(tagged, plain);
    }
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
    // Longer than the decode queue, so that the real end is not found (and the
    // claimed length not put right) before the play.
    std::string bytes = readBytes(fixture("steps.wma"));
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
