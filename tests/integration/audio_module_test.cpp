// The executable's side of the audio module: a device with no file open until
// the module is loaded, a clear error when it cannot be, and the real module
// playing at the level set before it came.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "audio_test_support.h"
#include "backends/audio/LazyAudioBackend.h"
#include "backends/linux/PosixFileSystem.h"

namespace zelk::audiotest {
namespace {

using audio::LazyAudioBackend;
using platform::MediaDevice;
using platform::MediaError;
using platform::MediaMode;

// Returns the text of the MediaError that open() must throw. If nothing is thrown, the failure is
// recorded without ending the test and the caller gets an empty string; an exception of another
// type passes through.
std::string openError(MediaDevice& media, const std::string& file) {
    try {
        media.open(file);
    } catch (const MediaError& e) {
        return e.what();
    }
    ADD_FAILURE() << "open() did not fail";
    return {};
}

// Makes this the current folder for one scope.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::filesystem::path& to)
        : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(to);
    }
    // The error_code overload keeps a failed return to the old folder from throwing out of a
    // destructor, which would end the process.
    ~ScopedCurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
    }
    // A copy would change the folder back a second time, at the end of its own scope.
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path old_;
};

TEST(LazyAudio, WithoutItsModuleRefusesAsWithNoFileOpen) {
    TempFolder dir;
    writeBytes(dir.file("garbage.so"), "not a shared library");
    struct Case {
        const char* name;
        std::string path;
        std::string mentions; // in the error text
        bool background;
    };
    const Case cases[] = {
        {"missing", dir.file("zelkmusic-audio.so"), dir.file("zelkmusic-audio.so"), false},
        {"missing, loaded in the background", dir.file("zelkmusic-audio.so"),
         dir.file("zelkmusic-audio.so"), true},
        {"not a library", dir.file("garbage.so"), dir.file("garbage.so"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LazyAudioBackend audio(c.path);
        // Set while no module is loaded; the check at the end of the loop body expects the same
        // value after two failed loads.
        audio.outputLevel().setLevel(0x12345678u);
        // A load that fails in the background throws nothing here; the error comes out at the next
        // open().
        if (c.background) audio.startLoading();
        {
            SCOPED_TRACE("before any open");
            expectNotOpen(audio.media());
        }
        // The second round shows that a failure repeats with its full text and does not leave the
        // device half loaded.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::string error = openError(audio.media(), fixture("sine_cbr.mp3"));
            EXPECT_TRUE(error.starts_with("Звук недоступен: ")) << error;
            EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
            SCOPED_TRACE("after the failed load");
            expectNotOpen(audio.media());
        }
        EXPECT_EQ(audio.outputLevel().level(), 0x12345678u);
    }
}

TEST(LazyAudio, NeverLoadsTheModuleByARelativeName) {
    TempFolder dir;
    // The copy lies in what becomes the current folder, so a lookup by relative name would find
    // it. The refusal therefore comes from the form of the path, not from a missing file.
    std::filesystem::copy_file(ZELK_AUDIO_MODULE_PATH, dir.file("zelkmusic-audio.so"));
    // Declared after dir and so destroyed before it: the process leaves the folder before the
    // TempFolder goes.
    ScopedCurrentFolder cwd(dir.path());
    LazyAudioBackend audio("zelkmusic-audio.so");
    EXPECT_EQ(openError(audio.media(), fixture("sine_cbr.mp3")),
              "Звук недоступен: путь к модулю звука не абсолютный: zelkmusic-audio.so");
    expectNotOpen(audio.media());
}

// A failed load is not given up for the run: once the module is in place, the
// next open plays.
TEST(LazyAudio, AModuleThatFailedIsTriedAgainAtTheNextOpen) {
    TempFolder dir;
    const std::string module = dir.file("zelkmusic-audio.so");
    // SDL's dummy driver needs no sound card, so the open after the copy does not depend on the
    // machine.
    ScopedEnvVar driver("SDL_AUDIODRIVER", "dummy");
    LazyAudioBackend audio(module);
    audio.startLoading();
    EXPECT_NE(openError(audio.media(), fixture("sine_s16_stereo.wav")).find(module),
              std::string::npos);
    // The same LazyAudioBackend is used before and after the copy; a new one would not show that
    // the failed load is tried again.
    std::filesystem::copy_file(ZELK_AUDIO_MODULE_PATH, module);
    audio.media().open(fixture("sine_s16_stereo.wav"));
    EXPECT_EQ(audio.media().mode(), MediaMode::Stopped);
}

// A module another user could have planted or changed is never loaded: the
// reason names the file or folder at fault. Made as this user with the modes
// that matter; ownership by someone else needs root to arrange.
TEST(LazyAudio, RefusesAModuleOthersCouldHavePlanted) {
    TempFolder dir;
    const uid_t someoneElse = 65534;
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        bool otherOwnsFolder, otherOwnsFile, throughLink;
        const char* reason;
    };
    const Case cases[] = {
        {"world-writable sticky folder", 01777, 0755, false, false, false,
         "могут писать другие пользователи"},
        {"group-writable folder", 0775, 0755, false, false, false,
         "могут писать другие пользователи"},
        {"group-writable file", 0755, 0775, false, false, false,
         "могут изменить другие пользователи"},
        {"world-writable file", 0755, 0757, false, false, false,
         "могут изменить другие пользователи"},
        {"a link into an open folder", 01777, 0755, false, false, true,
         "могут писать другие пользователи"},
        {"file of another user", 0755, 0755, false, true, false,
         "принадлежит другому пользователю"},
        {"folder of another user", 0755, 0755, true, false, false,
         "принадлежит другому пользователю"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Skips just this case, before its folder is made; the permission cases still run for an
        // ordinary user.
        if ((c.otherOwnsFile || c.otherOwnsFolder) && !root) {
            std::printf("  [ skipped ] %s: only root can give a file to another user\n", c.name);
            continue;
        }
        const std::string folder = dir.file("case" + std::to_string(index++));
        std::filesystem::create_directory(folder);
        const std::string module = folder + "/zelkmusic-audio.so";
        std::filesystem::copy_file(ZELK_AUDIO_MODULE_PATH, module);
        // The modes are set explicitly after creation because the umask and the copied file's own
        // mode would otherwise decide them. The folder comes last, once its content is in place.
        ASSERT_EQ(::chmod(module.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        if (c.otherOwnsFile) {
            // A group of -1 leaves the group as it is, so only the owner differs from the accepted
            // state.
            ASSERT_EQ(::chown(module.c_str(), someoneElse, -1), 0);
        }
        if (c.otherOwnsFolder) {
            ASSERT_EQ(::chown(folder.c_str(), someoneElse, -1), 0);
        }
        std::string loaded = module;
        if (c.throughLink) {
            // The index has already moved on, so the link to case4 is named link-5.so. The link
            // lies outside the case's folder, so the writable folder is found only by following it
            // to its target.
            loaded = dir.file("link-" + std::to_string(index) + ".so");
            std::filesystem::create_symlink(module, loaded);
        }
        LazyAudioBackend audio(loaded);
        const std::string error = openError(audio.media(), fixture("sine_s16_stereo.wav"));
        EXPECT_TRUE(error.starts_with("Звук недоступен: ")) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Holds for both kinds of reason: a message that names the module's full path contains the
        // folder's path as well.
        EXPECT_NE(error.find(folder), std::string::npos) << error;
        expectNotOpen(audio.media());
    }
}

// The build folder's copy, or the installed layout's lib/zelkmusic/ when
// there is none beside the executable.
TEST(LazyAudio, ModuleIsFoundFromTheExecutablesOwnFolder) {
    TempFolder dir;
    const std::string name = std::filesystem::path(ZELK_AUDIO_MODULE_PATH).filename().string();
    const std::string bin = dir.file("bin");
    std::filesystem::create_directories(dir.file("lib/zelkmusic"));
    // An empty file is enough, because audioModuleFor only picks a path and does not load what it
    // finds.
    writeBytes(dir.file("lib/zelkmusic/" + name), "");
    std::filesystem::create_directory(bin);
    const linux_backend::PosixFileSystem files;
    EXPECT_EQ(audio::audioModuleFor(files, bin), dir.file("lib/zelkmusic/" + name));
    // A trailing slash on the executable's folder must not change which folder counts as its
    // parent.
    EXPECT_EQ(audio::audioModuleFor(files, bin + "/"), dir.file("lib/zelkmusic/" + name));
    // With both copies present, the one beside the executable wins over lib/zelkmusic.
    writeBytes(bin + "/" + name, "");
    EXPECT_EQ(audio::audioModuleFor(files, bin), bin + "/" + name);
}

TEST(LazyAudio, ModuleNameSitsInTheExecutablesFolder) {
    const std::string name = std::filesystem::path(ZELK_AUDIO_MODULE_PATH).filename().string();
    EXPECT_EQ(audio::audioModuleBeside("/opt/zelk/"), "/opt/zelk/" + name);
    EXPECT_EQ(audio::audioModuleBeside("/opt/zelk"), "/opt/zelk/" + name);
}

// The loudest sample the module wrote to SDL's disk output while `scenario` ran.
int playedPeak(const std::function<void(LazyAudioBackend&)>& scenario) {
    // Runs the scenario with SDL's disk driver, then scans the raw file as 16-bit samples. The
    // channels are not told apart, since only the peak matters, and an empty recording gives 0.
    TempFolder dir;
    const std::string file = dir.file("out.raw");
    {
        ScopedEnvVar driver("SDL_AUDIODRIVER", "disk");
        ScopedEnvVar target("SDL_DISKAUDIOFILE", file);
        // Declared after both variables, so it is destroyed while they are still set, and the file
        // is complete before it is read below.
        LazyAudioBackend audio(ZELK_AUDIO_MODULE_PATH);
        scenario(audio);
    } // the output closes its file here
    const std::string bytes = readBytes(file);
    int peak = 0;
    // Testing at + 1 keeps a last odd byte from being read as half a sample.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.data() + at, sizeof sample);
        // Widened to int before abs, so that -32768 becomes 32768, which an int16_t cannot hold.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

void play300ms(MediaDevice& media) {
    media.play();
    EXPECT_EQ(media.mode(), MediaMode::Playing);
    // Waits for the reported position, not for a fixed time, so a slow start of the output does
    // not shorten what is recorded.
    EXPECT_TRUE(waitUntil([&] { return media.position() >= 300; }));
    media.stop();
}

TEST(LazyAudio, PlaysThroughTheModuleAtTheLevelSetBeforeAndAfterItLoaded) {
    // The fixtures are at half of full scale.
    const int before = playedPeak([](LazyAudioBackend& audio) {
        audio.outputLevel().setLevel(0x7FFF7FFFu);
        audio.startLoading();
        expectNotOpen(audio.media());
        // The module's own errors come through as the device's.
        EXPECT_EQ(openError(audio.media(), fixture("no-such-file.mp3")),
                  "Не удалось открыть файл: " + fixture("no-such-file.mp3"));
        audio.media().open(fixture("sine_s16_stereo.wav"));
        EXPECT_EQ(audio.outputLevel().level(), 0x7FFF7FFFu);
        EXPECT_NEAR(static_cast<double>(audio.media().length()), 1000.0, 1.0);
        play300ms(audio.media());
    });
    // Half of full scale is a peak of about 16384, and the level set before loading halves it
    // again to 8192. Ignoring that level would give about 16384.
    EXPECT_NEAR(before, 8192, 200);

    const int after = playedPeak([](LazyAudioBackend& audio) {
        // No startLoading() this time: open() itself loads the module, and the level is changed
        // only after that.
        audio.media().open(fixture("sine_s16_stereo.wav"));
        audio.outputLevel().setLevel(0);
        play300ms(audio.media());
        audio.media().close();
        EXPECT_EQ(audio.media().mode(), MediaMode::NotOpen);
    });
    // Silence alone could also mean that nothing played; the mode and position checks in play300ms
    // rule that out.
    EXPECT_EQ(after, 0);
}

} // namespace
} // namespace zelk::audiotest
