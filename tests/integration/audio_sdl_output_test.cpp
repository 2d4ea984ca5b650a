// SDL's output on its dummy driver: the format it opens with, and a device
// that stops asking for buffers (a hung sound server) reported as failed.
#include <bit>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/SdlOutput.h"

namespace zelk::audiotest {
namespace {

// Blocks in its second buffer until released, as a hung server would.
class HangingSource final : public audio::AudioSource {
public:
    void render(std::span<std::int16_t> out, std::int64_t) override {
        std::unique_lock lock(mutex_);
        std::fill(out.begin(), out.end(), std::int16_t{0});
        frames_ = out.size() / 2;
        if (++calls_ < 2) return;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
    }
    bool waitHung() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return calls_ >= 2; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    std::size_t frames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int calls_ = 0;
    bool released_ = false;
    std::size_t frames_ = 0;
};

TEST(AudioSdlOutput, BuffersOfAPowerOfTwoFramesAndAStallReportedAsFailure) {
    ScopedEnvVar driver("SDL_AUDIODRIVER", "dummy");
    HangingSource source;
    audio::SdlOutput output;
    const auto format = output.open({44100, 2}, true, source);
    EXPECT_EQ(format, (audio::OutputFormat{44100, 2}));
    EXPECT_FALSE(output.failure());
    output.start();
    ASSERT_TRUE(source.waitHung());
    // SDL's own size: the callback fills the device's buffer directly.
    EXPECT_EQ(source.frames(), static_cast<std::size_t>(audio::outputBufferFrames(44100)));
    EXPECT_EQ(std::popcount(source.frames()), 1);
    // No buffer asked for in longer than a stall may last.
    sleepMs(900);
    const auto why = output.failure();
    source.release();
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "устройство вывода звука не отвечает");
    output.close();
    EXPECT_FALSE(output.failure());
}

} // namespace
} // namespace zelk::audiotest
