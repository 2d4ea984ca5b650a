// One settings batch as the options dialog writes it when hidden: about ninety
// keys through one INI object, each write replacing the file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "toolkit/IniFile.h"

static void BM_OptionsBatch(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "zelk-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::string path = dir + "/zelkmusic.INI";
    for (auto _ : state) {
        zelk::TIniFile ini(path);
        for (int i = 0; i < 90; ++i)
            ini.WriteInteger("Section" + std::to_string(i), "Checked", i & 1);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OptionsBatch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
