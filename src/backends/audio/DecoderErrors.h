#pragma once
#include <string>

#include "platform/MediaDevice.h"

namespace zelk::audio {

// The texts a decoder gives the user; every one names the file.
[[noreturn]] inline void cannotOpen(const std::string& path) {
    throw platform::MediaError("Не удалось открыть файл: " + path);
}
[[noreturn]] inline void notAudio(const std::string& path) {
    throw platform::MediaError("Файл не является звуковым: " + path);
}
[[noreturn]] inline void unsupported(const std::string& path) {
    throw platform::MediaError("Формат звука не поддерживается: " + path);
}
[[noreturn]] inline void outOfMemory(const std::string& path) {
    throw platform::MediaError("Недостаточно памяти для файла: " + path);
}

// The bytes are not of the format the file's name promised: the table then
// lets the general decoder probe them. Its text is what the user sees if
// no decoder takes the file.
class WrongFormat : public platform::MediaError {
public:
    explicit WrongFormat(const std::string& path)
        : platform::MediaError("Файл не является звуковым: " + path) {}
};

} // namespace zelk::audio
