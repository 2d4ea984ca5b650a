// Cost of opening a long MP3 on the real media device: the length must be
// known on return without decoding the file through.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "backends/audio/AudioBackend.h"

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
    std::string make(const std::string& name, const std::string& encoding) const {
        if (folder_.empty()) return {};
        const std::string path = (folder_ / name).string();
        const std::string command =
            "ffmpeg -hide_banner -loglevel error -y -f lavfi -i "
            "'aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t):s=44100:d=600' -c:a libmp3lame " +
            encoding + " '" + path + "'";
        return std::system(command.c_str()) == 0 ? path : std::string();
    }

private:
    fs::path folder_;
};

void openLongMp3(benchmark::State& state, const std::string& path) {
    if (path.empty()) {
        state.SkipWithError("ffmpeg could not make the long MP3");
        return;
    }
    auto audio = zelk::audio::makeAudioBackend(ZELK_FFMPEG_PLUGIN_PATH);
    for (auto _ : state) {
        audio->media().open(path);
        benchmark::DoNotOptimize(audio->media().length());
    }
    state.counters["length_ms"] = static_cast<double>(audio->media().length());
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
        const std::string path = files.make(std::string(kind.name) + ".mp3", kind.encoding);
        benchmark::RegisterBenchmark((std::string("openLongMp3/") + kind.name).c_str(),
                                     [path](benchmark::State& state) { openLongMp3(state, path); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
