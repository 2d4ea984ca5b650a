// The real decoder, queue and device against an output that only moves when
// the test says so and misbehaves on request: positions in exact frames, no
// real clock, no sound card.
#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/AudioMediaDevice.h"
#include "backends/audio/DecoderTable.h"
#include "backends/audio/OutputGain.h"
#include "support/NullOutput.h"

namespace zelk::audiotest {
namespace {

using audio::AudioMediaDevice;
using platform::MediaError;
using platform::MediaMode;
using test::NullOutput;

// Stereo 44.1 kHz: +8000 for the first second, -8000 after it.
WavSpec twoHalves(std::uint32_t seconds) {
    WavSpec w;
    w.frames = 44100 * seconds;
    w.sample = [](std::uint32_t f) { return std::int16_t(f < 44100 ? 8000 : -8000); };
    return w;
}

class NullRig {
public:
    // The output rests only when a test asks for it (restAfter), not on a slow run.
    explicit NullRig(const WavSpec& wav, int latencyMs = 0,
                     std::chrono::milliseconds restAfter = std::chrono::hours(1)) {
        auto output = std::make_unique<NullOutput>();
        out = output.get();
        out->latencyMs = latencyMs;
        AudioMediaDevice::Options options;
        options.pollInterval = std::chrono::milliseconds(0); // the test polls
        options.restAfter = restAfter;
        // The marks the tests below count with, shorter than a player's.
        options.queueHigh = std::chrono::milliseconds(500);
        options.queueLow = std::chrono::milliseconds(250);
        media = std::make_unique<AudioMediaDevice>(gain_, decoders_, std::move(output), options);
        file = dir_.file("track.wav");
        writeBytes(file, wavBytes(wav));
        media->open(file);
    }

    // The decode thread has done what it may: filled to the high mark, or
    // reached the end, or sleeps above the low mark.
    void settle() const {
        ASSERT_TRUE(waitUntil([&] {
            const auto q = media->queueState();
            return q.decoderDone || !q.refilling;
        })) << "the decoder never caught up";
    }

    // Plays `ms` one buffer at a time, the decoder keeping up, polling after each.
    void run(int ms) {
        for (int t = 0; t < ms; t += out->bufferMs) {
            settle();
            out->advance(out->bufferMs);
            media->poll();
        }
    }

    std::int64_t bufferMs() const { return out->bufferMs; }
    std::size_t frames(std::int64_t ms) const {
        return static_cast<std::size_t>(audio::OutputFormat{44100, 1}.msToFrames(ms));
    }

    NullOutput* out = nullptr;
    std::unique_ptr<AudioMediaDevice> media;
    std::string file;

private:
    TempFolder dir_;
    audio::OutputGain gain_;
    audio::DecoderTable decoders_{ffmpegPlugin()};
};

TEST(AudioNullOutput, DecoderFillsToTheHighMarkAndWakesOnlyBelowTheLow) {
    NullRig rig(twoHalves(4));
    rig.media->play();
    rig.settle();
    const std::size_t high = rig.frames(500), low = rig.frames(250);
    EXPECT_EQ(rig.media->queueState().queued, high);

    std::size_t lowest = high;
    const auto before = rig.media->queueState().refills;
    for (int step = 0; step < 50; ++step) { // two seconds
        rig.run(40);
        const auto q = rig.media->queueState();
        ASSERT_LE(q.queued, high);
        // Never refilled while above the low mark, never left below it.
        EXPECT_GT(q.queued + rig.frames(40), low) << "at step " << step;
        lowest = std::min(lowest, q.queued);
    }
    EXPECT_LE(lowest, low + rig.frames(40)); // it did drain that far
    const auto refills = rig.media->queueState().refills - before;
    // One wake per quarter second drained, not one per buffer.
    EXPECT_GE(refills, 7u);
    EXPECT_LE(refills, 9u);
}

// Paused or stopped, the output is closed once idle, so no thread writes
// silence; play opens it again and goes on from where it stood.
TEST(AudioNullOutput, IdleOutputRestsAndPlayReopensItWhereItStood) {
    NullRig rig(twoHalves(3), 0, std::chrono::milliseconds(0));
    rig.media->play();
    rig.run(400);
    EXPECT_TRUE(rig.media->outputIsOpen()) << "a playing output never rests";

    for (const bool viaPause : {true, false}) {
        SCOPED_TRACE(viaPause ? "paused" : "stopped");
        if (viaPause)
            rig.media->pause();
        else
            rig.media->stop();
        const std::int64_t stood = rig.media->position();
        rig.media->poll();
        EXPECT_FALSE(rig.out->isOpen());
        EXPECT_EQ(rig.media->mode(), viaPause ? MediaMode::Paused : MediaMode::Stopped);
        EXPECT_EQ(rig.media->position(), stood);

        const int opens = rig.out->opens;
        if (viaPause)
            rig.media->pause(); // the toggle plays on
        else
            rig.media->play();
        EXPECT_EQ(rig.out->opens, opens + 1);
        EXPECT_TRUE(rig.out->started());
        EXPECT_EQ(rig.out->format(), (audio::OutputFormat{44100, 2}));
        rig.run(200);
        EXPECT_EQ(rig.media->mode(), MediaMode::Playing);
        // The last buffer counts once the one after it is asked for.
        EXPECT_EQ(rig.media->position(), stood + 200 - rig.bufferMs());
    }
}

// An output that cannot be had back at play says why and keeps the file.
TEST(AudioNullOutput, RestedOutputThatCannotReopenFailsThePlay) {
    NullRig rig(twoHalves(2), 0, std::chrono::milliseconds(0));
    rig.media->play();
    rig.run(200);
    rig.media->pause();
    rig.media->poll();
    rig.out->refuseOpen = true;
    EXPECT_THROW(rig.media->pause(), MediaError);
    EXPECT_EQ(rig.media->mode(), MediaMode::Stopped);
    EXPECT_EQ(rig.media->position(), 200);
    rig.out->refuseOpen = false;
    rig.media->play();
    rig.run(120);
    EXPECT_EQ(rig.media->position(), 200 + 120 - rig.bufferMs());
}

TEST(AudioNullOutput, SeekOnAFullQueueLetsNoOldSampleThrough) {
    NullRig rig(twoHalves(3));
    rig.media->play();
    rig.run(120);
    rig.settle();
    ASSERT_GT(rig.media->queueState().queued, rig.frames(250)); // all of it +8000
    for (bool whilePlaying : {true, false}) {
        SCOPED_TRACE(whilePlaying ? "seek while playing" : "seek while paused");
        if (!whilePlaying) {
            rig.media->setPosition(100);
            rig.media->play();
            rig.run(120);
            rig.settle();
            rig.media->pause();
        }
        rig.media->setPosition(1500);
        rig.out->played.clear();
        rig.media->play();
        rig.run(400);
        ASSERT_FALSE(rig.out->played.empty());
        std::size_t old = 0;
        for (auto s : rig.out->played)
            old += s > 0;
        EXPECT_EQ(old, 0u) << "samples from before the seek were heard";
        EXPECT_EQ(rig.media->position(), 1500 + 400 - rig.bufferMs());
    }
}

TEST(AudioNullOutput, PositionIsWhatWasHeardThroughTheLatency) {
    NullRig rig(twoHalves(1), 200);
    rig.media->play();
    rig.run(800);
    // Heard: what has the buffer and the latency handed over after it.
    EXPECT_EQ(rig.media->position(), 800 - rig.bufferMs() - 200);
    rig.run(200);
    // All decoded and handed over, but not yet heard: not the end yet.
    EXPECT_EQ(rig.media->mode(), MediaMode::Playing);
    EXPECT_LT(rig.media->position(), rig.media->length());
    rig.run(240);
    EXPECT_EQ(rig.media->mode(), MediaMode::Stopped);
    EXPECT_EQ(rig.media->position(), 1000);
    EXPECT_EQ(rig.media->length(), 1000);
    EXPECT_FALSE(rig.out->started()); // the poll rests it after the end
}

TEST(AudioNullOutput, StallHoldsThePositionAndTheEndWaitsForIt) {
    NullRig rig(twoHalves(1));
    rig.media->play();
    rig.run(400);
    const auto at = rig.media->position();
    rig.out->stall(300);
    rig.run(300);
    EXPECT_EQ(rig.media->position(), at);
    EXPECT_EQ(rig.media->mode(), MediaMode::Playing);
    rig.run(400);
    EXPECT_EQ(rig.media->position(), at + 400);
    rig.run(400);
    EXPECT_EQ(rig.media->mode(), MediaMode::Stopped);
    EXPECT_EQ(rig.media->position(), 1000);
}

TEST(AudioNullOutput, VanishedDeviceIsReopenedAndPlaysOnFromWhatWasHeard) {
    NullRig rig(twoHalves(2), 100);
    rig.media->play();
    rig.run(1200);
    const auto heard = rig.media->position();
    rig.out->vanish();
    rig.out->played.clear();
    rig.run(40); // the poll right after notices
    EXPECT_EQ(rig.out->opens, 2);
    EXPECT_EQ(rig.media->reopenCount(), 1);
    EXPECT_EQ(rig.media->mode(), MediaMode::Playing);
    EXPECT_EQ(rig.media->position(), heard);
    rig.run(200);
    EXPECT_GT(rig.media->position(), heard);
    // Goes on in the second half: nothing of the first is played again.
    for (auto s : rig.out->played)
        ASSERT_LE(s, 0);
    rig.run(1000);
    EXPECT_EQ(rig.media->mode(), MediaMode::Stopped);
    EXPECT_EQ(rig.media->position(), 2000);
}

// An output that keeps what it holds over a pause (a corked stream) and is
// closed at its rest has dropped it unheard: play goes on from what was
// heard, so nothing of the track is skipped.
TEST(AudioNullOutput, WhatAKeepingOutputHeldWhenItRestedIsPlayedAfterAll) {
    NullRig rig(twoHalves(2), 200, std::chrono::milliseconds(0));
    rig.out->keepsHeld = true;
    rig.media->play();
    rig.run(900);
    rig.media->pause();
    const std::int64_t stood = rig.media->position();
    EXPECT_LT(stood, 800) << "what the output holds is not heard yet";
    rig.media->poll();
    ASSERT_FALSE(rig.out->isOpen());
    EXPECT_EQ(rig.media->position(), stood);

    const std::size_t before = rig.out->played.size();
    rig.media->pause(); // the toggle plays on
    rig.run(1600);
    EXPECT_EQ(rig.media->mode(), MediaMode::Stopped);
    const auto firstHalf =
        std::count_if(rig.out->played.begin() + static_cast<std::ptrdiff_t>(before),
                      rig.out->played.end(), [](auto v) { return v > 0; });
    const auto expected = 2 * static_cast<std::int64_t>(rig.frames(1000 - stood));
    EXPECT_NEAR(firstHalf, expected, 2 * rig.frames(rig.bufferMs()));
}

// With no device to reopen, playback stands where it was heard, still
// playing; the poll tries again, less and less often, and plays on once a
// device is there. A pause ends the wait: play then says why it cannot.
TEST(AudioNullOutput, WithNoDeviceToReopenWaitsAndPlaysOnWhenOneIsBack) {
    NullRig rig(twoHalves(4));
    rig.media->play();
    rig.run(600);
    const auto heard = rig.media->position();
    rig.out->vanish();
    rig.out->refuseOpen = true;
    rig.run(200);
    EXPECT_EQ(rig.media->mode(), MediaMode::Playing);
    EXPECT_TRUE(rig.media->outputLost());
    EXPECT_EQ(rig.media->position(), heard);
    ASSERT_TRUE(rig.media->failure());
    EXPECT_TRUE(rig.media->failure()->starts_with("Не удалось открыть устройство вывода звука"))
        << *rig.media->failure();
    const int opensBefore = rig.out->opens;
    rig.run(4000); // 100 polls: a try every 4 of them at the most
    EXPECT_LE(rig.out->opens - opensBefore, 28);
    EXPECT_GE(rig.out->opens - opensBefore, 22);
    EXPECT_EQ(rig.media->position(), heard);

    rig.out->refuseOpen = false;
    rig.run(400); // within 4 polls
    EXPECT_FALSE(rig.media->outputLost());
    EXPECT_FALSE(rig.media->failure());
    EXPECT_EQ(rig.media->reopenCount(), 1);
    EXPECT_GT(rig.media->position(), heard);
    EXPECT_EQ(rig.media->outputLosses(), 1u); // the failed tries were no new losses

    rig.out->vanish();
    rig.out->refuseOpen = true;
    rig.run(80);
    ASSERT_TRUE(rig.media->outputLost());
    EXPECT_EQ(rig.media->outputLosses(), 2u);
    const auto second = rig.media->position();
    rig.media->pause();
    EXPECT_FALSE(rig.media->outputLost());
    EXPECT_EQ(rig.media->mode(), MediaMode::Paused);
    EXPECT_THROW(rig.media->pause(), MediaError);
    EXPECT_EQ(rig.media->mode(), MediaMode::Stopped);
    EXPECT_EQ(rig.media->position(), second);
    EXPECT_EQ(rig.media->length(), 4000);
    rig.out->refuseOpen = false;
    rig.media->play();
    rig.run(200);
    EXPECT_EQ(rig.media->position(), second + 200 - rig.bufferMs());
}

// Lost while paused: the device goes at the next poll, nothing is said, and
// play opens another and goes on from the pause.
TEST(AudioNullOutput, DeviceLostWhilePausedGoesAtOnceAndPlayOpensAnother) {
    NullRig rig(twoHalves(2));
    rig.media->play();
    rig.run(400);
    rig.media->pause();
    const auto paused = rig.media->position();
    rig.out->vanish();
    rig.media->poll();
    EXPECT_FALSE(rig.media->outputIsOpen());
    EXPECT_FALSE(rig.media->outputLost());
    EXPECT_EQ(rig.media->mode(), MediaMode::Paused);
    const int opens = rig.out->opens;
    rig.media->pause();
    EXPECT_EQ(rig.out->opens, opens + 1);
    rig.run(200);
    EXPECT_EQ(rig.media->position(), paused + 200 - rig.bufferMs());
}

// The poll reopens a lost output with the device's lock released: the
// windows' reads go on meanwhile, and a call that would touch the output
// waits for the open to end.
TEST(AudioNullOutput, ReadsDoNotWaitForAReopenUnderWay) {
    NullRig rig(twoHalves(2));
    rig.media->play();
    rig.run(400);
    const auto heard = rig.media->position();
    std::promise<void> entered, release;
    auto released = release.get_future().share();
    rig.out->whileOpening = [&entered, released] {
        entered.set_value();
        released.wait();
    };
    rig.out->vanish();
    auto poll = std::async(std::launch::async, [&] { rig.media->poll(); });
    entered.get_future().wait();
    auto reads = std::async(std::launch::async, [&] {
        return std::tuple(rig.media->position(), rig.media->mode(), rig.media->outputLost());
    });
    ASSERT_EQ(reads.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "a read waited for the open";
    EXPECT_EQ(reads.get(), std::tuple(heard, MediaMode::Playing, true));
    auto stop = std::async(std::launch::async, [&] { rig.media->stop(); });
    EXPECT_EQ(stop.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    poll.get();
    stop.get();
    EXPECT_EQ(rig.media->mode(), MediaMode::Stopped);
    EXPECT_EQ(rig.media->position(), heard);
    EXPECT_TRUE(rig.media->outputIsOpen());
}

TEST(AudioNullOutput, DeviceRefusingAtTheFirstPlayKeepsTheFileOpen) {
    auto output = std::make_unique<NullOutput>();
    NullOutput& out = *output;
    out.refuseOpen = true;
    audio::OutputGain gain;
    const audio::DecoderTable decoders(ffmpegPlugin());
    AudioMediaDevice media(gain, decoders, std::move(output), {std::chrono::milliseconds(0)});
    TempFolder dir;
    writeBytes(dir.file("a.wav"), wavBytes(twoHalves(1)));
    media.open(dir.file("a.wav"));
    EXPECT_EQ(media.mode(), MediaMode::Stopped);
    EXPECT_EQ(media.length(), 1000);
    EXPECT_THROW(media.play(), MediaError);
    EXPECT_EQ(media.mode(), MediaMode::Stopped);
    out.refuseOpen = false;
    media.play();
    EXPECT_EQ(media.mode(), MediaMode::Playing);
    EXPECT_EQ(out.format(), (audio::OutputFormat{44100, 2}));
}

TEST(AudioNullOutput, FileTruncatedWhilePlayingEndsWhereItsDataEnds) {
    NullRig rig(twoHalves(3));
    EXPECT_EQ(rig.media->length(), 3000);
    rig.media->play();
    rig.run(120);
    std::filesystem::resize_file(rig.file, 44 + 44100 * 4); // one second is left
    rig.run(1400);
    EXPECT_EQ(rig.media->mode(), MediaMode::Stopped);
    // What was read before the cut (the queue, FFmpeg's read-ahead) still plays.
    EXPECT_GE(rig.media->length(), 1000);
    EXPECT_LE(rig.media->length(), 1500);
    EXPECT_EQ(rig.media->position(), rig.media->length());
}

} // namespace
} // namespace zelk::audiotest
