/*
 * Finds the first help or version option on a command line with InfoOptionOf, whose result
 * InfoText turns into the text to print.
 */
#include "app/InfoOptions.h"

#include <array>
#include <string_view>

#include "app/Texts.h"

namespace zelk {

namespace {

struct Spelling {
    // Compared with an argument by content, not by address, and the whole argument must match:
    // "--help=x" is passed over.
    std::string_view text;
    InfoOption option;
};
constexpr std::array kSpellings = {
    Spelling{"--help", InfoOption::Help},
    Spelling{"-h", InfoOption::Help},
    Spelling{"--version", InfoOption::Version},
};

constexpr const char* kHelp =
    "Использование: zelkmusic [ПАРАМЕТР] [ФАЙЛ или ПАПКА]...\n"
    "Проигрыватель MP3, WAV и WMA с одним списком треков.\n"
    "\n"
    "Список (*.ZelkList) открывается вместо текущего; треки и звуковые файлы папок\n"
    "добавляются в список, и первый из данных треков начинает играть. Если плеер\n"
    "уже запущен, пути передаются ему, а второй запуск завершается.\n"
    "\n"
    "Параметры:\n"
    "  -h, --help     показать эту справку и выйти\n"
    "      --version  показать версию и выйти\n";

} // namespace

InfoOption InfoOptionOf(int argc, const char* const* argv) {
    // Starts at 1 because argv[0] names the program. Arguments that match nothing are skipped, so
    // "a.mp3 --version" still gives Version, while "-- --version" gives None.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        for (const Spelling& s : kSpellings)
            if (arg == s.text) return s.option;
    }
    return InfoOption::None;
}

std::string InfoText(InfoOption option) {
    switch (option) {
    case InfoOption::Help:
        return kHelp;
    case InfoOption::Version:
        return std::string(texts::PlayerName) + "\n";
    case InfoOption::None:
        break;
    }
    // None yields an empty string, without the line break the other two end in.
    return {};
}

} // namespace zelk
