#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zelk::platform {
class FileSystem;
}

namespace zelk {

// "config.ini": the last track's length, position (ms) and play-list index,
// one decimal number a line. A missing or malformed line is left empty.
struct ConfigIni {
    std::optional<std::int64_t> length;
    std::optional<std::int64_t> position;
    std::optional<std::int64_t> index;
};

// Nothing when the file does not exist or cannot be read.
std::optional<ConfigIni> ReadConfigIni(platform::FileSystem& files, const std::string& path);
// Replaces the file; throws TStringList::CreateError(path) on failure.
void WriteConfigIni(platform::FileSystem& files, const std::string& path, std::int64_t length,
                    std::int64_t position, std::int64_t index);

} // namespace zelk
