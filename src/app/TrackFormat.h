#pragma once
#include <string>

namespace zelk {

// The file name's extension: from its last dot, the dot included, letters as
// written; empty when the name has no dot.
std::string TrackExtension(const std::string& path);

// Whether Play may open the path: its extension occurs inside ".mp3.wma.wav".
// Case-sensitive and a substring test, so ".MP3" fails while ".mp" passes;
// an empty extension fails.
bool SupportedTrackFormat(const std::string& path);

} // namespace zelk
