// The play-list reader on any bytes: the list file is read line by line and each
// line named as a track; the list's text, read again, gives the same lines.
#include <cstdint>
#include <string>

#include "FuzzFile.h"
#include "backends/linux/PosixFileSystem.h"
#include "playlist/Unit2.h"
#include "toolkit/StringList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zelk::fuzz::FuzzFile file(".ZelkList");
    static zelk::linux_backend::PosixFileSystem files;
    zelk::TStringList list;
    list.LoadFromFile(files, file.write(data, size));
    for (const std::string& line : list.Strings())
        (void)zelk::TrackFileName(line);

    zelk::TStringList again;
    again.SetText(list.Text());
    if (again.Strings() != list.Strings())
        zelk::fuzz::broken("the list's text reads back as other lines");
    return 0;
}
