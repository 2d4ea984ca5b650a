#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace zelk {

// Days since 30 December 1899 (day 0); the fraction is the time of day. Before day 0 the
// fraction still counts forward from midnight: -1.25 is 29.12.1899 06:00.
using TDateTime = double;

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Years 1 to 9999; std::nullopt for a date or time that does not exist.
std::optional<TDateTime> EncodeDate(int year, int month, int day);
std::optional<TDateTime> EncodeTime(int hour, int minute, int second, int millisecond = 0);
std::optional<TDateTime> EncodeDateTime(const DateTimeParts& parts);

// Rounds to the millisecond. Throws std::out_of_range outside years 1 to 9999 (or for NaN).
DateTimeParts DecodeDateTime(TDateTime value);

// Russian system formats: short date "dd.MM.yyyy", long time "H:mm:ss".
std::string FormatShortDate(TDateTime value);
std::string FormatLongTime(TDateTime value);

// The system's long time format: normally with seconds, on some systems hours and minutes only.
enum class LongTimeFormat { HoursMinutesSeconds, HoursMinutes };
std::string FormatLongTime(TDateTime value, LongTimeFormat format);

// Date, a blank and the long time; the time is left out at exactly midnight.
std::string FormatDateTime(TDateTime value);

// Reads "d.M.yyyy", "H:mm[:ss]" or both separated by blanks (day and month may have one or
// two digits). A time alone falls on day 0. Anything else gives std::nullopt.
std::optional<TDateTime> ParseDateTime(std::string_view text);

// The local wall-clock time of `moment`; the only conversion that consults the time zone.
TDateTime fromLocalTime(std::time_t moment);

} // namespace zelk
