// Damaged and wrong input: one clear error, or what can be decoded plays to
// its end; never a crash or a hang.
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioBackend.h"

namespace zelk::audiotest {
namespace {

using platform::MediaError;
using platform::MediaMode;

// Each damage below writes one bad file, and the first test opens it on a shared media device and
// compares the outcome with this expectation. Error means open must throw, Plays means it must
// open and yield more than 100 ms, and Either accepts both. Whatever the outcome, the checks on
// the error text or on reaching the end still apply.
enum class Expect { Error, Plays, Either };

struct Damage {
    // Also the file name inside the test's one temporary folder, so two entries must not share a
    // name.
    const char* name;
    Expect expect;
    // Puts the damaged input at the path; it may also leave nothing there, or a directory.
    std::function<void(const std::string& path)> make;
};

std::string noise(std::size_t size) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

std::string fixtureBytes(const char* name) {
    return readBytes(fixture(name));
}

std::string cut(std::string bytes, double share) {
    // Keeps the front of the file, rounded down to whole bytes: 1001 bytes at 0.5 leave 500. A
    // share above 1 would pad with zeros instead of cutting.
    bytes.resize(static_cast<std::size_t>(bytes.size() * share));
    return bytes;
}

const Damage kDamages[] = {
    {"empty.mp3", Expect::Error, [](const std::string& p) { writeBytes(p, ""); }},
    {"missing.mp3", Expect::Error, [](const std::string&) {}},
    {"song.mp3", Expect::Error, [](const std::string& p) { std::filesystem::create_directory(p); }},
    {"noise.wma", Expect::Either, [](const std::string& p) { writeBytes(p, noise(64 * 1024)); }},
    {"noise.mp3", Expect::Either, [](const std::string& p) { writeBytes(p, noise(64 * 1024)); }},
    {"truncated.mp3", Expect::Plays,
     [](const std::string& p) { writeBytes(p, cut(fixtureBytes("sine_cbr.mp3"), 0.6)); }},
    {"truncated.wav", Expect::Plays,
     [](const std::string& p) { writeBytes(p, cut(fixtureBytes("sine_s16_stereo.wav"), 0.5)); }},
    {"truncated.wma", Expect::Either,
     [](const std::string& p) { writeBytes(p, cut(fixtureBytes("sine_v2.wma"), 0.5)); }},
    {"header-only.wav", Expect::Either,
     [](const std::string& p) { writeBytes(p, cut(fixtureBytes("sine_s16_stereo.wav"), 0.0006)); }},
    {"broken-riff.wav", Expect::Either,
     [](const std::string& p) {
         auto bytes = fixtureBytes("sine_s16_stereo.wav");
         // Sixteen bytes cover the RIFF id, the size, the WAVE id and the id of the first chunk.
         std::fill(bytes.begin(), bytes.begin() + 16, 'X');
         writeBytes(p, bytes);
     }},
    {"no-channels.wav", Expect::Either,
     [](const std::string& p) {
         auto bytes = fixtureBytes("sine_s16_stereo.wav");
         // Offset 22 is the 12-byte RIFF header, the 8-byte chunk header and the 2-byte format
         // tag, which holds while fmt is the first chunk.
         bytes[22] = bytes[23] = 0; // channel count of the fmt chunk
         writeBytes(p, bytes);
     }},
    {"garbled-middle.mp3", Expect::Plays,
     [](const std::string& p) {
         auto bytes = fixtureBytes("sine_cbr.mp3");
         const auto junk = noise(bytes.size() / 4);
         // The junk runs from a third to about seven twelfths of the file, so the copy stays in
         // bounds and both ends survive: in 12000 bytes, 4000 to 7000.
         std::copy(junk.begin(), junk.end(), bytes.begin() + bytes.size() / 3);
         writeBytes(p, bytes);
     }},
};

class AudioDamaged : public ::testing::Test {
    // Set while the fixture is constructed, before a test body creates its backend.
    ScopedEnvVar driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(AudioDamaged, GivesOneClearErrorOrPlaysWhatIsDecodable) {
    TempFolder dir;
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    // One device serves every damage, so each open must also work after the failures and plays
    // before it.
    auto& media = audio->media();
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const std::string path = dir.file(damage.name);
        damage.make(path);
        bool opened = true;
        try {
            media.open(path);
        } catch (const MediaError& e) {
            opened = false;
            const std::string text = e.what();
            EXPECT_FALSE(text.empty());
            // This is the message for using a device with nothing open; a failed open has to name
            // the file instead.
            EXPECT_NE(text, "Устройство воспроизведения не открыто");
            EXPECT_NE(text.find(path), std::string::npos) << text;
            EXPECT_EQ(media.mode(), MediaMode::NotOpen);
            EXPECT_THROW(media.play(), MediaError);
        }
        if (damage.expect != Expect::Either) {
            EXPECT_EQ(opened, damage.expect == Expect::Plays);
        }
        if (!opened) continue;

        EXPECT_GE(media.length(), 0);
        media.play();
        // A timeout ends the whole test, so later damages are not tried.
        ASSERT_TRUE(
            waitUntil([&] { return media.mode() != MediaMode::Playing; }, std::chrono::seconds(8)))
            << "still playing at " << media.position() << " of " << media.length();
        EXPECT_EQ(media.position(), media.length());
        if (damage.expect == Expect::Plays) {
            EXPECT_GT(media.length(), 100);
        }
    }
}

TEST_F(AudioDamaged, TruncatedMp3EndsWhereTheDataEnds) {
    TempFolder dir;
    const std::string path = dir.file("cut.mp3");
    // At a constant bit rate half the bytes hold about half the time, hence the 500 ms expected
    // below.
    writeBytes(path, cut(fixtureBytes("sine_cbr.mp3"), 0.5));
    auto audio = audio::makeAudioBackend(ffmpegPlugin());
    auto& media = audio->media();
    media.open(path);
    // What its header promises; the queue, filled ahead at open, may already
    // have met the real end of so short a file.
    const std::int64_t opened = media.length();
    media.play();
    ASSERT_TRUE(waitUntil([&] { return media.mode() == MediaMode::Stopped; }));
    // The decoded length replaces the promise, and position meets it exactly.
    EXPECT_NEAR(media.length(), 500, 60);
    EXPECT_EQ(media.position(), media.length());
    // If the length changed after open, the first value must have been the header's full second.
    if (opened != media.length()) {
        EXPECT_NEAR(opened, 1000, 26);
    }
}

} // namespace
} // namespace zelk::audiotest
