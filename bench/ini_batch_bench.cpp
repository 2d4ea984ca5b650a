// The settings batches of an exit, as the windows write them: the main window's keys, the
// play list's, the options dialog's ninety and the mini player's, each batch through its own
// INI object, on a settings file that also holds 0, 1 or 10 MB of lines the player does not
// own: foreign sections of one key each (the hardest case for the index), or comments. A batch
// is read once, changed in memory and written (and synced) once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "backends/linux/PosixFileSystem.h"
#include "toolkit/IniFile.h"

namespace {

void writeBatch(zelk::platform::FileSystem& files, const std::string& path,
                const std::string& prefix, int keys) {
    zelk::TIniFile ini(files, path);
    for (int i = 0; i < keys; ++i)
        ini.WriteInteger(prefix + std::to_string(i), "Checked", i & 1);
    ini.UpdateFile();
}

void BM_ExitBatches(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "zelk-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string path = dir + "/zelkmusic.INI";
    {
        // Foreign lines ahead of the player's own, the size asked for.
        std::ofstream out(path, std::ios::binary);
        const auto bytes = static_cast<std::size_t>(state.range(0));
        const bool sections = state.range(1) == 0;
        for (std::size_t written = 0, n = 0; written < bytes; ++n) {
            const std::string line = sections ? "[Foreign" + std::to_string(n) +
                                                    "]\r\nKey=" + std::string(40, 'x') + "\r\n"
                                              : "; " + std::string(60, 'c') + "\r\n";
            out << line;
            written += line.size();
        }
    }
    zelk::linux_backend::PosixFileSystem files;
    for (auto _ : state) {
        writeBatch(files, path, "Plor", 30);
        writeBatch(files, path, "PlayList", 5);
        writeBatch(files, path, "Options", 90);
        writeBatch(files, path, "MiniPlayer", 5);
    }
    state.SetLabel(std::to_string(state.range(0) >> 20) + " MB of other " +
                   (state.range(1) == 0 ? "sections" : "comments"));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExitBatches)
    ->Args({0, 0})
    ->Args({1 << 20, 0})
    ->Args({10 << 20, 0})
    ->Args({1 << 20, 1})
    ->Args({10 << 20, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
