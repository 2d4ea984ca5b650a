#pragma once
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/MediaDevice.h"

#include "support/TempFolder.h"

namespace zelk::audiotest {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// The FFmpeg plug-in of this build, which the decoders load for WMA.
inline std::string ffmpegPlugin() {
    return ZELK_FFMPEG_PLUGIN_PATH;
}

inline std::string fixture(const std::string& name) {
    return std::string(ZELK_FIXTURES_DIR) + "/" + name;
}

// Every call that needs an open file refuses with the one text; close does nothing.
inline void expectNotOpen(platform::MediaDevice& media) {
    EXPECT_EQ(media.mode(), platform::MediaMode::NotOpen);
    EXPECT_EQ(media.position(), 0);
    const std::function<void()> refused[] = {
        [&] { media.play(); },  [&] { media.pause(); },        [&] { media.stop(); },
        [&] { media.eject(); }, [&] { (void)media.length(); }, [&] { media.setPosition(10); },
    };
    for (const auto& call : refused) {
        try {
            call();
            ADD_FAILURE() << "no error while no file is open";
        } catch (const platform::MediaError& e) {
            EXPECT_STREQ(e.what(), platform::kNoDeviceOpen);
        }
    }
    EXPECT_NO_THROW(media.close());
}

// Polls until `done` holds or the time is up, so a hang fails instead of stalling.
template <class Done>
bool waitUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Sets an environment variable for one scope (SDL reads its driver choice
// from there when audio starts) and puts the old value back.
class ScopedEnvVar {
public:
    ScopedEnvVar(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        setenv(name_.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvVar() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnvVar(const ScopedEnvVar&) = delete;
    ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A PCM WAV file's bytes as its header claims them: any rate, channel count
// and bit depth (even absurd ones), then `frames` frames of `sample(frame)`
// on every channel (16-bit; other depths get zero bytes).
struct WavSpec {
    std::uint32_t rate = 44100;
    std::uint16_t channels = 2;
    std::uint16_t bits = 16;
    std::uint32_t frames = 44100;
    std::function<std::int16_t(std::uint32_t frame)> sample = [](std::uint32_t) {
        return std::int16_t{0};
    };
};

inline std::string wavBytes(const WavSpec& w) {
    auto le = [](std::string& s, std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const std::uint32_t align = w.channels * std::max<std::uint32_t>(w.bits / 8u, 1u);
    const std::uint32_t dataBytes = w.frames * align;
    std::string s = "RIFF";
    le(s, 36 + dataBytes, 4);
    s += "WAVEfmt ";
    le(s, 16, 4);
    le(s, 1, 2); // PCM
    le(s, w.channels, 2);
    le(s, w.rate, 4);
    le(s, static_cast<std::uint64_t>(w.rate) * align, 4);
    le(s, align, 2);
    le(s, w.bits, 2);
    s += "data";
    le(s, dataBytes, 4);
    s.reserve(s.size() + dataBytes);
    for (std::uint32_t f = 0; f < w.frames; ++f) {
        const std::int16_t v = w.bits == 16 ? w.sample(f) : std::int16_t{0};
        for (std::uint32_t c = 0; c < align / 2; ++c)
            le(s, static_cast<std::uint16_t>(v), 2);
        if (align % 2) s.push_back(0);
    }
    return s;
}

} // namespace zelk::audiotest
