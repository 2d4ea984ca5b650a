/*
 * Converts between calendar fields, text and a single floating-point value whose whole part counts
 * days from 1899-12-30 and whose fraction is the time of day. Parsing goes through EncodeDate and
 * EncodeTime, which check ranges, and combine, which joins the two; formatting goes back through
 * DecodeDateTime. Bad input to the encoders and parsers comes back as an empty optional, while
 * decoding, formatting and fromLocalTime throw std::out_of_range. No state is kept between calls.
 */
#include "toolkit/DateTime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "toolkit/ErrorTexts.h"

namespace zelk {
namespace {

constexpr std::int64_t msPerDay = 86'400'000;

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Gives the days before the month, counted from March: April gives (153 + 2) / 5 = 31, May
    // (306 + 2) / 5 = 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of daysFromCivil, using the same March-based years and 400-year eras.
constexpr Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far in the era, so that dividing by 365 cannot run into
    // the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year that follows their March-based one.
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Works out to -25569: 1970-01-01 is day 25569 of the value.
constexpr std::int64_t dayZero = daysFromCivil(1899, 12, 30);
constexpr std::int64_t firstDay = daysFromCivil(1, 1, 1) - dayZero;
constexpr std::int64_t lastDay = daysFromCivil(9999, 12, 31) - dayZero;

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must already be within 1 to 12, as it indexes the table.
int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Joins a whole day and a time of day the way the value is laid out before day 0.
TDateTime combine(TDateTime date, TDateTime time) {
    // Before day 0 the fraction still counts forward from midnight but carries the minus sign: day
    // -1 at 06:00 is -1 - 0.25 = -1.25, not -0.75.
    return date >= 0 ? date + time : date - time;
}

// Reads 1 to maxDigits decimal digits at pos.
std::optional<int> number(std::string_view text, std::size_t& pos, int minDigits, int maxDigits) {
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits < minDigits) return std::nullopt;
    // A longer run of digits is refused rather than split, so "123" is not read as day 12. On
    // failure pos may already have moved.
    if (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') return std::nullopt;
    return value;
}

bool skip(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Day, month, then a year of exactly four digits: "5.3.2024" is accepted, "5.3.24" is not.
// EncodeDate turns down days such as 31.02.
std::optional<TDateTime> parseDate(std::string_view text, std::size_t& pos) {
    auto day = number(text, pos, 1, 2);
    if (!day || !skip(text, pos, '.')) return std::nullopt;
    auto month = number(text, pos, 1, 2);
    if (!month || !skip(text, pos, '.')) return std::nullopt;
    auto year = number(text, pos, 4, 4);
    if (!year) return std::nullopt;
    return EncodeDate(*year, *month, *day);
}

// Seconds may be left out, but a second colon must be followed by them.
std::optional<TDateTime> parseTime(std::string_view text, std::size_t& pos) {
    auto hour = number(text, pos, 1, 2);
    if (!hour || !skip(text, pos, ':')) return std::nullopt;
    auto minute = number(text, pos, 1, 2);
    if (!minute) return std::nullopt;
    int second = 0;
    if (skip(text, pos, ':')) {
        auto s = number(text, pos, 1, 2);
        if (!s) return std::nullopt;
        second = *s;
    }
    return EncodeTime(*hour, *minute, second);
}

} // namespace

std::optional<TDateTime> EncodeDate(int year, int month, int day) {
    // The month is checked before daysInMonth runs, since that call relies on it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        return std::nullopt;
    return static_cast<TDateTime>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - dayZero);
}

std::optional<TDateTime> EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return std::nullopt;
    // 06:00 gives 21,600,000 ms, and divided by msPerDay that is 0.25. The result stays below 1,
    // so it cannot spill into the next day.
    const std::int64_t ms = ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond;
    return static_cast<TDateTime>(ms) / static_cast<TDateTime>(msPerDay);
}

std::optional<TDateTime> EncodeDateTime(const DateTimeParts& p) {
    auto date = EncodeDate(p.year, p.month, p.day);
    auto time = EncodeTime(p.hour, p.minute, p.second, p.millisecond);
    if (!date || !time) return std::nullopt;
    return combine(*date, *time);
}

DateTimeParts DecodeDateTime(TDateTime value) {
    // Round the whole value to the millisecond first, so 23:59:59.9996 becomes the next day.
    const double scaled = std::round(value * static_cast<double>(msPerDay));
    // Written as a negated comparison so that NaN fails it too. It must come before the cast,
    // which is undefined for a value that does not fit the integer.
    if (!(std::fabs(scaled) < 9.0e17)) throw std::out_of_range(error_texts::InvalidDateTime);
    const auto ms = static_cast<std::int64_t>(scaled);
    const std::int64_t days = ms / msPerDay; // toward zero, as the layout before day 0 needs
    // The time is taken from the magnitude, matching combine: -1.25 splits into day -1 and 06:00.
    // Values between -1 and 0 thus fall on day 0, like their positive twins.
    std::int64_t time = (ms < 0 ? -ms : ms) % msPerDay;
    // Checked after rounding, so a value that rounds up past the end of year 9999 throws as well.
    if (days < firstDay || days > lastDay) throw std::out_of_range(error_texts::InvalidDateTime);

    const Civil civil = civilFromDays(days + dayZero);
    DateTimeParts parts;
    parts.year = civil.year;
    parts.month = civil.month;
    parts.day = civil.day;
    parts.millisecond = static_cast<int>(time % 1000);
    time /= 1000;
    parts.second = static_cast<int>(time % 60);
    time /= 60;
    parts.minute = static_cast<int>(time % 60);
    parts.hour = static_cast<int>(time / 60);
    return parts;
}

std::string FormatShortDate(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", p.day, p.month, p.year);
    return buffer;
}

std::string FormatLongTime(TDateTime value) {
    return FormatLongTime(value, LongTimeFormat::HoursMinutesSeconds);
}

// The hour has no leading zero, and milliseconds are dropped, not rounded: 7:05:09.900 gives
// "7:05:09".
std::string FormatLongTime(TDateTime value, LongTimeFormat format) {
    const DateTimeParts p = DecodeDateTime(value);
    char buffer[16];
    if (format == LongTimeFormat::HoursMinutes)
        std::snprintf(buffer, sizeof buffer, "%d:%02d", p.hour, p.minute);
    else
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", p.hour, p.minute, p.second);
    return buffer;
}

std::string FormatDateTime(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    std::string text = FormatShortDate(value);
    // Exact midnight gives the date alone. A time of only some milliseconds still adds "0:00:00".
    if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.millisecond != 0) {
        text += ' ';
        text += FormatLongTime(value);
    }
    return text;
}

// Accepts a date, a time, or a date, blanks and a time; anything left over makes the whole text
// fail. A time alone lands on day 0, so "6:00" gives 0.25.
std::optional<TDateTime> ParseDateTime(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);
    if (text.empty()) return std::nullopt;

    std::size_t pos = 0;
    // A colon before any dot means the text starts with a time.
    const auto colon = text.find(':');
    const auto dot = text.find('.');
    const bool dateFirst =
        dot != std::string_view::npos && (colon == std::string_view::npos || dot < colon);

    TDateTime date = 0;
    if (dateFirst) {
        auto d = parseDate(text, pos);
        if (!d) return std::nullopt;
        date = *d;
        if (pos == text.size()) return date;
        // Trailing blanks were trimmed above, so a blank here means that a time has to follow.
        if (!isBlank(text[pos])) return std::nullopt;
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
    }
    auto time = parseTime(text, pos);
    if (!time || pos != text.size()) return std::nullopt;
    return combine(date, *time);
}

TDateTime fromLocalTime(std::time_t moment) {
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr)
        throw std::out_of_range(error_texts::InvalidTime);
    DateTimeParts p;
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    // EncodeTime refuses 60, so without the clamp a leap second would end in the throw below.
    p.second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second shows as :59
    auto value = EncodeDateTime(p);
    if (!value) throw std::out_of_range(error_texts::InvalidTime);
    return *value;
}

} // namespace zelk
