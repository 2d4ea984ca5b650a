// Cost of opening a long MP3 on the real media device: the length must be
// known on return without decoding the file through. And the UI's longest stall
// opening a WMA or WAV behind a 100 MB ID3v2 tag (the open runs on the UI
// thread): FFmpeg read such a tag through before probing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "backends/audio/AudioBackend.h"
#include "platform/MediaDevice.h"

namespace {

namespace fs = std::filesystem;

// Ten-minute MP3s made with the ffmpeg tool, removed at the end of the run.
class LongMp3s {
public:
    LongMp3s() {
        std::string pattern = (fs::temp_directory_path() / "zelk-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    ~LongMp3s() {
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    LongMp3s(const LongMp3s&) = delete;
    LongMp3s& operator=(const LongMp3s&) = delete;

    // Empty when ffmpeg could not make it.
    std::string make(const std::string& name, const std::string& encoding,
                     int seconds = 600) const {
        if (folder_.empty()) return {};
        const std::string path = (folder_ / name).string();
        const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
                                    "'aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t):s=44100:d=" +
                                    std::to_string(seconds) + "' " + encoding + " '" + path + "'";
        return std::system(command.c_str()) == 0 ? path : std::string();
    }

    // The file behind an ID3v2.4 tag of `tagBytes`: one private frame of real bytes.
    std::string behindTag(const std::string& path, std::uint32_t tagBytes) const {
        if (path.empty()) return {};
        const std::string tagged = path + ".tagged" + fs::path(path).extension().string();
        std::ofstream out(tagged, std::ios::binary);
        auto syncsafe = [](std::uint32_t v) {
            return std::string{static_cast<char>((v >> 21) & 0x7F),
                               static_cast<char>((v >> 14) & 0x7F),
                               static_cast<char>((v >> 7) & 0x7F), static_cast<char>(v & 0x7F)};
        };
        out << std::string("ID3\x04\x00\x00", 6) << syncsafe(tagBytes) << "PRIV"
            << syncsafe(tagBytes - 10) << std::string(2, '\0');
        const std::string chunk(1 << 20, 'z');
        for (std::uint32_t left = tagBytes - 10; left > 0;) {
            const auto n = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(chunk.size()));
            out.write(chunk.data(), n);
            left -= n;
        }
        std::ifstream in(path, std::ios::binary);
        out << in.rdbuf();
        return out ? tagged : std::string();
    }

private:
    fs::path folder_;
};

void openFile(benchmark::State& state, const std::string& path) {
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the file");
        return;
    }
    auto audio = zelk::audio::makeAudioBackend(ZELK_FFMPEG_PLUGIN_PATH);
    // A refusal counts too: the UI waits for it all the same.
    bool refused = false;
    for (auto _ : state) {
        try {
            audio->media().open(path);
            benchmark::DoNotOptimize(audio->media().length());
        } catch (const zelk::platform::MediaError&) {
            refused = true;
        }
    }
    state.counters["refused"] = refused ? 1 : 0;
    if (!refused) state.counters["length_ms"] = static_cast<double>(audio->media().length());
}

} // namespace

int main(int argc, char** argv) {
    // No sound card needed to measure opening.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    const LongMp3s files;
    const struct {
        const char* name;
        const char* encoding;
    } kinds[] = {
        {"cbr_10min", "-b:a 128k"},
        {"vbr_10min", "-q:a 4"},
        {"cbr_no_tag_10min", "-b:a 128k -write_xing 0"},
    };
    for (const auto& kind : kinds) {
        const std::string path = files.make(std::string(kind.name) + ".mp3",
                                            std::string("-c:a libmp3lame ") + kind.encoding);
        benchmark::RegisterBenchmark((std::string("openLongMp3/") + kind.name).c_str(),
                                     [path](benchmark::State& state) { openFile(state, path); })
            ->Unit(benchmark::kMillisecond);
    }
    constexpr std::uint32_t kTag = 100u << 20;
    const struct {
        const char* name;
        const char* encoding;
    } tagged[] = {{"wma", "-c:a wmav2"}, {"wav", "-c:a pcm_s16le"}};
    for (const auto& kind : tagged) {
        const std::string path =
            files.behindTag(files.make(std::string("short.") + kind.name, kind.encoding, 10), kTag);
        benchmark::RegisterBenchmark((std::string("openBehind100MbId3/") + kind.name).c_str(),
                                     [path](benchmark::State& state) { openFile(state, path); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
