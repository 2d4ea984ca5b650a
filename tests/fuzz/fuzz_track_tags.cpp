// The track tag reader on any bytes: no crash, no read past a bound, and texts that
// are valid UTF-8 (the bus refuses anything else).
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFile.h"
#include "backends/tags/TagText.h"
#include "backends/tags/TrackTagFile.h"

namespace {

void checkText(const std::string& text) {
    // Valid UTF-8 reads back unchanged.
    if (zelk::tags::Utf8Text(text) != text) zelk::fuzz::broken("a text that is not UTF-8");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const zelk::platform::TrackTags tags =
        zelk::tags::ReadTrackTags(zelk::tags::StringSource(bytes));
    checkText(tags.title);
    checkText(tags.artist);
    checkText(tags.album);
    if (tags.trackNumber < 0) zelk::fuzz::broken("a negative track");
    // The same through a file, as the player reads it.
    static zelk::fuzz::FuzzFile file(".mp3");
    if (zelk::tags::FileTagReader().read(file.write(data, size)) != tags)
        zelk::fuzz::broken("the file and the bytes read differently");
    return 0;
}
