/*
 * Pins down the conversions between a TDateTime, its calendar fields and its text. The value
 * counts days from 30.12.1899, with the time of day as the fraction. A table sends the same
 * moments through encoding, decoding, formatting and parsing, and the other tests cover rounding,
 * loose and refused input, the limits of the calendar and the local time zone.
 */
#include "toolkit/DateTime.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

namespace zelk {
namespace {

// One moment in three forms that must agree: fields, day number and text.
struct CalendarCase {
    DateTimeParts parts;
    TDateTime value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CalendarCase. Failures then show the date instead of raw bytes.
void PrintTo(const CalendarCase& c, std::ostream* os) {
    *os << c.text;
}

class DateTimeCalendar : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(DateTimeCalendar, EncodeDecodeFormatParse) {
    const auto& c = GetParam();
    const auto encoded = EncodeDateTime(c.parts);
    // An assertion and not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(encoded);
    // The tolerance of 1e-9 day is about 0.09 ms, finer than the millisecond to which values are
    // rounded.
    EXPECT_NEAR(*encoded, c.value, 1e-9);

    // Decodes the table's value and not the encoded result, so that matching errors in both
    // directions cannot cancel out.
    const DateTimeParts back = DecodeDateTime(c.value);
    EXPECT_EQ(back.year, c.parts.year);
    EXPECT_EQ(back.month, c.parts.month);
    EXPECT_EQ(back.day, c.parts.day);
    EXPECT_EQ(back.hour, c.parts.hour);
    EXPECT_EQ(back.minute, c.parts.minute);
    EXPECT_EQ(back.second, c.parts.second);

    EXPECT_EQ(FormatDateTime(c.value), c.text);
    const auto parsed = ParseDateTime(c.text);
    ASSERT_TRUE(parsed);
    EXPECT_NEAR(*parsed, c.value, 1e-9);
}

// Before day 0 the fraction still counts forward within the day: -1.25 is day -1, 29.12.1899, plus
// 0.25 of a day, 6:00. Midnight is left out of the text, and hours have no leading zero.
INSTANTIATE_TEST_SUITE_P(
    Values, DateTimeCalendar,
    ::testing::Values(
        CalendarCase{{1899, 12, 30, 0, 0, 0}, 0, "30.12.1899"},               // day 0
        CalendarCase{{1899, 12, 30, 7, 30, 0}, 0.3125, "30.12.1899 7:30:00"}, // time only
        CalendarCase{{1899, 12, 30, 23, 59, 59}, 86399.0 / 86400, "30.12.1899 23:59:59"},
        CalendarCase{{1899, 12, 31, 0, 0, 0}, 1, "31.12.1899"},
        CalendarCase{{1900, 3, 1, 0, 0, 0}, 61, "01.03.1900"},    // 1900 is not a leap year
        CalendarCase{{2000, 1, 1, 0, 0, 0}, 36526, "01.01.2000"}, // midnight
        CalendarCase{{2024, 2, 29, 12, 0, 0}, 45351.5, "29.02.2024 12:00:00"},
        CalendarCase{{1899, 12, 29, 6, 0, 0}, -1.25, "29.12.1899 6:00:00"}, // before day 0
        CalendarCase{{1, 1, 1, 0, 0, 0}, -693593, "01.01.0001"},
        CalendarCase{{9999, 12, 31, 0, 0, 1}, 2958465 + 1.0 / 86400, "31.12.9999 0:00:01"}));

TEST(DateTime, LongTimeShowsTheTimeOfDayOnly) {
    EXPECT_EQ(FormatLongTime(0), "0:00:00");
    EXPECT_EQ(FormatLongTime(0.3125), "7:30:00");
    EXPECT_EQ(FormatLongTime(45351 + 13.0 / 24 + 5.0 / 1440 + 9.0 / 86400), "13:05:09");
    EXPECT_EQ(FormatShortDate(45351.75), "29.02.2024");
}

TEST(DateTime, RoundsToTheMillisecondBeforeSplitting) {
    // This is 0.4 ms before midnight, which rounds up to exactly 1 and so to the next day with no
    // time shown. Splitting first would give 30.12.1899 23:59:59.
    const TDateTime almostMidnight = 1 - 0.0004 / 86400; // 23:59:59.9996
    EXPECT_EQ(FormatDateTime(almostMidnight), "31.12.1899");
    // Rounding stops at the millisecond: 0.4 s stays 400 ms and does not become a full second.
    EXPECT_EQ(FormatLongTime(0.5 + 0.4 / 86400), "12:00:00"); // 400 ms are not shown
    EXPECT_EQ(FormatDateTime(0.4 / 86400 / 1000), "30.12.1899");
}

TEST(DateTime, ParseAcceptsTimeAloneAndLooseDigits) {
    // Seconds may be left out, leading zeros are optional, blanks around the text are ignored and
    // a tab may separate date and time.
    struct {
        const char* text;
        TDateTime value;
    } cases[] = {{"7:30", 0.3125},           {"07:30:00", 0.3125},
                 {"  1.1.2000  ", 36526},    {"1.1.2000\t7:30", 36526.3125},
                 {"29.12.1899 6:00", -1.25}, {"0:00:00", 0}};
    for (const auto& c : cases) {
        const auto parsed = ParseDateTime(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_NEAR(*parsed, c.value, 1e-9) << c.text;
    }
}

TEST(DateTime, ParseRejectsWhatIsNotADateTime) {
    // Covers blank text, days and months that do not exist, years without exactly four digits,
    // times out of range, an hour without minutes, trailing text, time before date, other
    // separators and signs.
    for (const char* text : {"",
                             "   ",
                             "abc",
                             "31.02.2024",
                             "29.02.2023",
                             "00.01.2000",
                             "1.13.2000",
                             "1.1.99",
                             "1.1.20000",
                             "24:00:00",
                             "7:60",
                             "7:30:60",
                             "7",
                             "7:",
                             "1.1.2000x",
                             "1.1.2000 7",
                             "1.1.2000 7:30:00 x",
                             "7:30 1.1.2000",
                             "1/1/2000",
                             "-1.1.2000",
                             "1.1.2000 -7:30",
                             "123:00"})
        EXPECT_FALSE(ParseDateTime(text)) << text;
}

TEST(DateTime, EncodeRefusesDatesAndTimesThatDoNotExist) {
    // Years run from 1 to 9999. 2023 is no leap year, while 2000 is one because it divides by 400.
    EXPECT_FALSE(EncodeDate(2023, 2, 29));
    EXPECT_FALSE(EncodeDate(0, 1, 1));
    EXPECT_FALSE(EncodeDate(10000, 1, 1));
    EXPECT_FALSE(EncodeTime(24, 0, 0));
    EXPECT_FALSE(EncodeTime(0, 0, 0, 1000));
    EXPECT_TRUE(EncodeDate(2000, 2, 29));
}

TEST(DateTime, DecodeRefusesValuesOutsideTheCalendar) {
    // The calendar spans -693593 to 2958465, so both numbers lie outside it. NaN compares false
    // with everything, so a check that only asks whether a value is too small or too large would
    // let it through.
    EXPECT_THROW(DecodeDateTime(3e6), std::out_of_range);
    EXPECT_THROW(DecodeDateTime(-7e5), std::out_of_range);
    EXPECT_THROW(DecodeDateTime(std::nan("")), std::out_of_range);
    EXPECT_THROW(FormatDateTime(1e300), std::out_of_range);
}

// Switches the process time zone for one test.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old zone is copied into a string before setenv, which may invalidate the pointer
        // getenv returned.
        if (const char* tz = std::getenv("TZ")) old_ = tz;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty means TZ was not set at all, which is restored by unsetting it and not by storing an
    // empty string.
    std::optional<std::string> old_;
};

TEST(DateTime, FromLocalTimeUsesTheLocalZone) {
    {
        // The inner scope puts the old zone back before the next one is set.
        ScopedTimeZone utc("UTC0");
        // 25569 is the number of days from 30.12.1899 to 1 January 1970, where Unix time starts.
        EXPECT_DOUBLE_EQ(fromLocalTime(0), 25569);
        EXPECT_EQ(FormatDateTime(fromLocalTime(1709208000)), "29.02.2024 12:00:00");
    }
    // In POSIX zone strings the sign is reversed: MSK-3 is three hours ahead of UTC, so 12:00
    // becomes 15:00.
    ScopedTimeZone moscow("MSK-3");
    EXPECT_EQ(FormatDateTime(fromLocalTime(1709208000)), "29.02.2024 15:00:00");
}

} // namespace
} // namespace zelk
