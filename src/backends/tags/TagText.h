#pragma once
#include <string>
#include <string_view>

namespace zelk::tags {

// Tag texts as UTF-8, cut at the first NUL (a list of values gives its first),
// trailing blanks removed, anything malformed replaced by U+FFFD.

// Bytes of a one-byte encoding: ISO-8859-1 by the formats, yet many taggers
// write UTF-8 there, which valid UTF-8 with any byte above 127 is taken to be.
std::string EightBitText(std::string_view bytes);
std::string Utf8Text(std::string_view bytes);
// UTF-16 without a byte-order mark in the given order; an odd last byte is dropped.
std::string Utf16Text(std::string_view bytes, bool bigEndian);
// UTF-16 after an optional byte-order mark (none: little-endian).
std::string Utf16TextWithBom(std::string_view bytes);

// The leading number of "3", "03/12": 0 when there is none or it is out of range.
int TrackNumberOf(std::string_view text);

} // namespace zelk::tags
