// The real device going from one file into the cued one, against an output
// that moves only when the test says so: every frame of both files, in
// order, nothing between them, and the end and the move told at once.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioMediaDevice.h"
#include "backends/audio/DecoderTable.h"
#include "backends/audio/OutputGain.h"
#include "support/NullOutput.h"

namespace zelk::audiotest {
namespace {

using audio::AudioMediaDevice;
using platform::MediaEvent;
using platform::MediaMode;
using test::NullOutput;

// Mono 44.1 kHz at one level throughout: where one file ends and the next
// begins is seen in the samples.
WavSpec level(std::uint32_t frames, std::int16_t value, std::uint32_t rate = 44100) {
    WavSpec w;
    w.rate = rate;
    w.channels = 1;
    w.frames = frames;
    w.sample = [value](std::uint32_t) { return value; };
    return w;
}

class GaplessRig {
public:
    GaplessRig() {
        auto output = std::make_unique<NullOutput>();
        out = output.get();
        out->latencyMs = 100;
        AudioMediaDevice::Options options;
        options.pollInterval = std::chrono::milliseconds(0); // the test polls
        options.restAfter = std::chrono::hours(1);
        options.queueHigh = std::chrono::milliseconds(500);
        options.queueLow = std::chrono::milliseconds(250);
        media = std::make_unique<AudioMediaDevice>(gain_, decoders_, std::move(output), options);
        media->setEventSink([this](MediaEvent e) {
            std::lock_guard lock(mutex_);
            events_.push_back(e);
        });
    }

    std::string file(const std::string& name, const WavSpec& wav) {
        std::string path = dir_.file(name);
        writeBytes(path, wavBytes(wav));
        return path;
    }

    // Plays `ms` one buffer at a time, the decoder keeping up.
    void run(int ms) {
        for (int t = 0; t < ms; t += out->bufferMs) {
            ASSERT_TRUE(waitUntil([&] {
                const auto q = media->queueState();
                return q.decoderDone || !q.refilling;
            }));
            out->advance(out->bufferMs);
        }
    }

    std::vector<MediaEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool told(MediaEvent e) const {
        return waitUntil([&] {
            auto seen = events();
            return std::find(seen.begin(), seen.end(), e) != seen.end();
        });
    }

    // The stereo samples the output was given, one channel, silence cut
    // from the end (what was played after the last file ended).
    std::vector<std::int16_t> heard() const {
        std::vector<std::int16_t> left;
        for (std::size_t i = 0; i < out->played.size(); i += 2)
            left.push_back(out->played[i]);
        while (!left.empty() && left.back() == 0)
            left.pop_back();
        return left;
    }

    NullOutput* out = nullptr;
    std::unique_ptr<AudioMediaDevice> media;

private:
    TempFolder dir_;
    audio::OutputGain gain_;
    audio::DecoderTable decoders_{ffmpegPlugin()};
    mutable std::mutex mutex_;
    std::vector<MediaEvent> events_;
};

// Frames at `value` in a row from `from`, and where the run stops.
std::size_t runOf(const std::vector<std::int16_t>& s, std::size_t from, std::int16_t value) {
    std::size_t i = from;
    while (i < s.size() && s[i] == value)
        ++i;
    return i - from;
}

TEST(AudioGapless, CuedFileFollowsWithNoSampleBetweenAndTakesOverPositionAndLength) {
    struct Case {
        const char* name;
        std::uint32_t secondRate;
        std::uint32_t secondFrames; // at its own rate
        std::size_t heardFrames;    // at the output's 44.1 kHz
        bool cueLate = false;       // once the decoder has found a's end
    };
    const Case cases[] = {
        {"same rate", 44100, 22050, 22050},
        // Made at the output's rate by the converter: no reopen, no gap.
        {"another rate", 22050, 11025, 22050},
        {"cued after the decoder found the end", 44100, 22050, 22050, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaplessRig rig;
        const std::string a = rig.file("a.wav", level(30000, 4000));
        const std::string b = rig.file("b.wav", level(c.secondFrames, -4000, c.secondRate));
        rig.media->open(a);
        if (!c.cueLate) rig.media->cue(b);
        rig.media->play();
        if (c.cueLate) {
            rig.run(280);
            ASSERT_TRUE(waitUntil([&] { return rig.media->queueState().decoderDone; }));
            rig.media->cue(b);
        }
        rig.run(c.cueLate ? 620 : 900);
        ASSERT_TRUE(rig.told(MediaEvent::Continued));
        EXPECT_EQ(rig.media->openFile(), b);
        EXPECT_EQ(rig.media->mode(), MediaMode::Playing);
        EXPECT_EQ(rig.media->length(), 500);
        // Heard: 900 ms handed over less a buffer and the latency, 33516
        // frames, of which a's 30000.
        EXPECT_EQ(rig.media->position(), 79);
        rig.run(800);
        ASSERT_TRUE(rig.told(MediaEvent::Ended));
        EXPECT_EQ(rig.media->mode(), MediaMode::Stopped);
        EXPECT_EQ(rig.media->position(), rig.media->length());

        const auto s = rig.heard();
        // After the fade in, a to its last frame, then b from its first.
        const auto fade = static_cast<std::size_t>(std::find(s.begin(), s.end(), 4000) - s.begin());
        EXPECT_LE(fade, 128u);
        EXPECT_EQ(runOf(s, fade, 4000), 30000 - fade);
        ASSERT_GT(s.size(), 30000u);
        EXPECT_NEAR(static_cast<double>(s.size() - 30000), static_cast<double>(c.heardFrames), 32);
        EXPECT_EQ(std::count_if(s.begin() + 30000, s.end(), [](std::int16_t v) { return v >= 0; }),
                  0)
            << "silence or a's level after a's end";
        const auto events = rig.events();
        EXPECT_EQ(std::count(events.begin(), events.end(), MediaEvent::Ended), 1);
    }
}

TEST(AudioGapless, ChangedOrGoneCueEndsTheStreamInstead) {
    struct Case {
        const char* name;
        void (*spoil)(GaplessRig&, const std::string& cued);
    };
    const Case cases[] = {
        {"cue taken back after it was queued",
         [](GaplessRig& rig, const std::string&) { rig.media->cue(""); }},
        {"cued file deleted before its turn",
         [](GaplessRig&, const std::string& cued) { std::filesystem::remove(cued); }},
        {"cued file that is no sound", [](GaplessRig&, const std::string&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaplessRig rig;
        const std::string a = rig.file("a.wav", level(30000, 4000));
        std::string b = rig.file("b.wav", level(22050, -4000));
        if (std::string(c.name).find("no sound") != std::string::npos) {
            b = rig.file("bad.wav", level(10, 0));
            writeBytes(b, "not a wave");
        }
        rig.media->open(a);
        rig.media->cue(b);
        rig.media->play();
        rig.run(80);
        if (std::string(c.name).find("deleted") != std::string::npos) {
            // Before the decoder reaches a's end.
            c.spoil(rig, b);
            rig.run(200);
        } else {
            // The decoder has gone on into b, but the listener has not.
            rig.run(200);
            if (std::string(c.name).find("taken back") != std::string::npos) {
                ASSERT_TRUE(
                    waitUntil([&] { return rig.media->queueState().boundary.has_value(); }));
            }
            c.spoil(rig, b);
        }
        rig.run(800);
        ASSERT_TRUE(rig.told(MediaEvent::Ended));
        EXPECT_EQ(rig.media->openFile(), a);
        EXPECT_EQ(rig.media->position(), rig.media->length());
        EXPECT_EQ(rig.media->length(), 680);
        const auto s = rig.heard();
        EXPECT_EQ(std::count(s.begin(), s.end(), std::int16_t{-4000}), 0);
        const auto events = rig.events();
        EXPECT_EQ(std::count(events.begin(), events.end(), MediaEvent::Continued), 0);
    }
}

} // namespace
} // namespace zelk::audiotest
