// One contract for every media device: the same cases run against the fake
// the window tests use, the real device on SDL's dummy output and the
// lazily loaded module, so the fake cannot drift from the real thing; the
// real ones on a track of every decoder (WAV, mpg123, FFmpeg).
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioBackend.h"
#include "backends/audio/LazyAudioBackend.h"
#include "support/FakeEventLoop.h"
#include "support/FakeMedia.h"

namespace zelk::audiotest {
namespace {

using platform::MediaDevice;
using platform::MediaError;
using platform::MediaMode;

// A device with a one-second file to play and a way to let time pass.
class Subject {
public:
    virtual ~Subject() = default;
    virtual MediaDevice& media() = 0;
    virtual void pass(int ms) = 0;
    // Lets time pass until `done` holds (ten seconds at most); false if it never did.
    bool until(const std::function<bool()>& done) {
        for (int waited = 0; waited < 10'000; waited += 10) {
            if (done()) return true;
            pass(10);
        }
        return done();
    }
    // A one-second track, as long as its header says (WMA's is an estimate
    // until the end has been decoded).
    struct Track {
        std::string path;
        std::int64_t toleranceMs;
    };
    Track track{fixture("sine_s16_stereo.wav"), 0};
    std::string missing = fixture("no-such-file.wav");
    std::int64_t lengthMs = 1000;
};

class FakeSubject final : public Subject {
public:
    FakeSubject() { media_.addFile(track.path, lengthMs); }
    MediaDevice& media() override { return media_; }
    void pass(int ms) override { loop_.advance(ms); }

private:
    test::FakeEventLoop loop_;
    test::FakeMedia media_{loop_};
};

class RealSubject final : public Subject {
public:
    MediaDevice& media() override { return audio_->media(); }
    void pass(int ms) override { sleepMs(ms); }

private:
    std::unique_ptr<audio::AudioBackend> audio_ = audio::makeAudioBackend(ffmpegPlugin());
};

class ModuleSubject final : public Subject {
public:
    MediaDevice& media() override { return audio_.media(); }
    void pass(int ms) override { sleepMs(ms); }

private:
    audio::LazyAudioBackend audio_{ZELK_AUDIO_MODULE_PATH};
};

// Plays on until the device leaves playing; the position never passes the length.
void playToEnd(Subject& s) {
    auto& media = s.media();
    bool within = true;
    EXPECT_TRUE(s.until([&] {
        within = within && media.position() <= media.length();
        return media.mode() != MediaMode::Playing;
    }));
    EXPECT_TRUE(within) << "the position passed the length";
}

struct Case {
    const char* name;
    std::function<void(Subject&)> run;
};

const Case kCases[] = {
    {"refuses transport while nothing is open", [](Subject& s) { expectNotOpen(s.media()); }},
    {"a failed open leaves nothing open",
     [](Subject& s) {
         auto& media = s.media();
         EXPECT_THROW(media.open(s.missing), MediaError);
         expectNotOpen(media);
         media.open(s.track.path);
         media.play();
         EXPECT_THROW(media.open(s.missing), MediaError);
         expectNotOpen(media);
     }},
    {"opens stopped at 0 with its length",
     [](Subject& s) {
         auto& media = s.media();
         media.open(s.track.path);
         EXPECT_EQ(media.mode(), MediaMode::Stopped);
         EXPECT_EQ(media.position(), 0);
         EXPECT_NEAR(media.length(), s.lengthMs, s.track.toleranceMs);
         media.close();
         expectNotOpen(media);
     }},
    {"play from the end starts again at 0",
     [](Subject& s) {
         auto& media = s.media();
         media.open(s.track.path);
         media.setPosition(5000);
         EXPECT_EQ(media.position(), media.length());
         EXPECT_EQ(media.mode(), MediaMode::Stopped);
         media.setPosition(-5);
         EXPECT_EQ(media.position(), 0);
         media.setPosition(media.length());
         media.play();
         EXPECT_EQ(media.mode(), MediaMode::Playing);
         EXPECT_LT(media.position(), 200);
     }},
    {"pause is a toggle that holds the position",
     [](Subject& s) {
         auto& media = s.media();
         media.open(s.track.path);
         media.pause(); // nothing to pause
         EXPECT_EQ(media.mode(), MediaMode::Stopped);
         media.play();
         ASSERT_TRUE(s.until([&] { return media.position() >= 300; }));
         media.pause();
         EXPECT_EQ(media.mode(), MediaMode::Paused);
         const auto held = media.position();
         s.pass(200);
         EXPECT_EQ(media.position(), held);
         media.pause();
         EXPECT_EQ(media.mode(), MediaMode::Playing);
         EXPECT_TRUE(s.until([&] { return media.position() > held; }));
     }},
    {"stop keeps the file and play goes on from there",
     [](Subject& s) {
         auto& media = s.media();
         media.open(s.track.path);
         media.play();
         ASSERT_TRUE(s.until([&] { return media.position() >= 300; }));
         media.stop();
         EXPECT_EQ(media.mode(), MediaMode::Stopped);
         const auto stopped = media.position();
         s.pass(200);
         EXPECT_EQ(media.position(), stopped);
         EXPECT_NEAR(media.length(), s.lengthMs, s.track.toleranceMs);
         EXPECT_NO_THROW(media.eject());
         media.play();
         EXPECT_GE(media.position(), stopped);
         EXPECT_LT(media.position(), stopped + 150);
     }},
    {"position meets the length exactly at the end",
     [](Subject& s) {
         auto& media = s.media();
         media.open(s.track.path);
         media.setPosition(600);
         EXPECT_EQ(media.position(), 600);
         media.play();
         playToEnd(s);
         EXPECT_EQ(media.mode(), MediaMode::Stopped);
         EXPECT_EQ(media.position(), media.length());
         EXPECT_NEAR(media.length(), s.lengthMs, s.track.toleranceMs);
     }},
};

// Each decoder's one-second track: the exact lengths of a WAV and of an MP3
// with its encoder's tag, and a WMA (46 ms frames).
const Subject::Track kTracks[] = {
    {fixture("sine_s16_stereo.wav"), 0},
    {fixture("sine_cbr.mp3"), 0},
    {fixture("sine_v2.wma"), 50},
};

struct Device {
    const char* name;
    std::function<std::unique_ptr<Subject>()> make;
    bool everyDecoder; // the fake plays any name alike
};

const Device kDevices[] = {
    {"fake", [] { return std::make_unique<FakeSubject>(); }, false},
    {"real", [] { return std::make_unique<RealSubject>(); }, true},
    {"module", [] { return std::make_unique<ModuleSubject>(); }, true},
};

void PrintTo(const Device& device, std::ostream* os) {
    *os << device.name;
}

class MediaContract : public ::testing::TestWithParam<Device> {

private:
    // SDL's dummy driver, or the one ZELK_TEST_AUDIODRIVER names (the suite's
    // run on a private sound server).
    static std::string driver() {
        const char* named = std::getenv("ZELK_TEST_AUDIODRIVER");
        return named && *named ? named : "dummy";
    }
    ScopedEnvVar driver_{"SDL_AUDIODRIVER", driver()};
};

TEST_P(MediaContract, HoldsOnEveryDevice) {
    const Device& device = GetParam();
    for (const Subject::Track& track : kTracks) {
        SCOPED_TRACE(track.path);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            auto subject = device.make();
            subject->track = track;
            c.run(*subject);
        }
        if (!device.everyDecoder) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, MediaContract, ::testing::ValuesIn(kDevices),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace zelk::audiotest
