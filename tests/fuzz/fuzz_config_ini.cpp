// "config.ini" on any bytes: reading never fails on content, and what was read
// is written and read back unchanged.
#include <cstdint>

#include "FuzzFile.h"
#include "backends/linux/PosixFileSystem.h"
#include "settings/ConfigIni.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zelk::fuzz::FuzzFile file("-config.ini");
    static zelk::linux_backend::PosixFileSystem files;
    const auto config = zelk::ReadConfigIni(files, file.write(data, size));
    if (!config) zelk::fuzz::broken("an existing file reads as missing");
    if (!config->length || !config->position || !config->index) return 0;

    zelk::WriteConfigIni(files, file.path(), *config->length, *config->position, *config->index);
    const auto again = zelk::ReadConfigIni(files, file.path());
    if (!again || again->length != config->length || again->position != config->position ||
        again->index != config->index)
        zelk::fuzz::broken("written values read back otherwise");
    return 0;
}
