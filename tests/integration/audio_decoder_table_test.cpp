// Which decoder opens a file, and FFmpeg loaded only for the files that need it.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "backends/audio/DecoderTable.h"

namespace zelk::audiotest {
namespace {

using audio::DecoderTable;
using Kind = audio::DecoderTable::Kind;

// The choice rests on the last extension of the last path component, so "a.mp3.wav" is Wave, while
// a dot in a folder's name ("/m.mp3/a") or a bare "mp3" gives General. General is also the answer
// for extensions other than the MP3 and WAV ones, such as .ogg.
TEST(AudioDecoderTable, TheExtensionInAnyCaseChoosesTheDecoder) {
    const struct {
        const char* path;
        Kind kind;
    } cases[] = {
        {"/m/a.mp3", Kind::Mpeg},     {"/m/A.MP3", Kind::Mpeg},    {"/m/a.wav", Kind::Wave},
        {"/m/a.Wave", Kind::Wave},    {"/m/a.wma", Kind::General}, {"/m/a.ogg", Kind::General},
        {"/m/a.mp3.wav", Kind::Wave}, {"/m.mp3/a", Kind::General}, {"/m/mp3", Kind::General},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecoderTable::kindOf(c.path), c.kind) << c.path;
}

TEST(AudioDecoderTable, FileWhoseBytesAreNotWhatItsNameSaysIsProbed) {
    TempFolder dir;
    const std::string mp3AsWav = dir.file("really-mp3.wav");
    const std::string wavAsMp3 = dir.file("really-wav.mp3");
    std::filesystem::copy_file(fixture("sine_cbr.mp3"), mp3AsWav);
    std::filesystem::copy_file(fixture("sine_s16_stereo.wav"), wavAsMp3);
    const DecoderTable decoders(ffmpegPlugin());
    // Each name points to the decoder that cannot read the bytes, so a length near 1000 ms shows
    // that open() went on to look at the content.
    for (const std::string& path : {mp3AsWav, wavAsMp3}) {
        SCOPED_TRACE(path);
        const auto decoder = decoders.open(path, {44100, 2});
        EXPECT_NEAR(decoder->estimatedLengthMs(), 1000, 30);
    }
    // Asked once after both files, so it says that probing brought FFmpeg in, not which of the two
    // files did.
    EXPECT_TRUE(decoders.ffmpegLoaded());
}

// FFmpeg is linked into its plug-in: mapped means the plug-in's file is.
bool ffmpegMapped() {
    // The leading slash makes ends_with match a whole file name, not the tail of a longer one.
    const std::string plugin = "/" + std::filesystem::path(ffmpegPlugin()).filename().string();
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.ends_with(plugin)) return true;
    return false;
}

// In a child of its own, so that no other test has loaded FFmpeg before.
TEST(AudioDecoderTable, FfmpegIsMappedOnlyOnceAWmaIsOpened) {
    // The plug-in is never unloaded (RTLD_NODELETE): ctest runs each test alone.
    if (ffmpegMapped()) GTEST_SKIP() << "an earlier test of this process loaded the plug-in";
    // A forked child inherits its parent's mappings, which is why the skip above has to come
    // first.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The step becomes the exit code: 1 before any file, then 2 to 5 for the four files. The
        // third file gives 4 if FFmpeg got mapped and 14 if open() threw.
        int step = 1;
        const DecoderTable decoders(ffmpegPlugin());
        // _exit ends the child without running the parent's exit handlers or the rest of gtest;
        // the code is all that the parent learns.
        if (ffmpegMapped()) ::_exit(step);
        for (const char* file :
             {"sine_cbr.mp3", "sine_vbr.mp3", "sine_s16_stereo.wav", "sine_s24_mono.wav"}) {
            ++step;
            try {
                (void)decoders.open(fixture(file), {44100, 2});
            } catch (...) {
                ::_exit(10 + step);
            }
            if (ffmpegMapped() || decoders.ffmpegLoaded()) ::_exit(step);
        }
        try {
            (void)decoders.open(fixture("sine_v2.wma"), {44100, 2});
        } catch (...) {
            ::_exit(20);
        }
        ::_exit(ffmpegMapped() && decoders.ffmpegLoaded() ? 0 : 30);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // 1-5: FFmpeg mapped before or by an MP3 or WAV; 11-15 that file failed; 20, 30: the WMA.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(AudioDecoderTable, MissingPluginFailsOnlyTheFilesThatNeedIt) {
    // The constructor accepts a path that does not exist; the plug-in is missed only when a file
    // needs it.
    const DecoderTable decoders("/nonexistent/zelkmusic-ffmpeg.so");
    EXPECT_NO_THROW((void)decoders.open(fixture("sine_cbr.mp3"), {44100, 2}));
    EXPECT_NO_THROW((void)decoders.open(fixture("sine_u8_mono.wav"), {44100, 2}));
    try {
        (void)decoders.open(fixture("sine_v2.wma"), {44100, 2});
        ADD_FAILURE() << "opened without FFmpeg";
    } catch (const platform::MediaError& e) {
        const std::string text = e.what();
        // rfind with position 0 is a prefix test: the message may go on with a reason after the
        // file name.
        EXPECT_EQ(text.rfind("Формат звука не поддерживается: " + fixture("sine_v2.wma"), 0), 0u)
            << text;
    }
}

} // namespace
} // namespace zelk::audiotest
