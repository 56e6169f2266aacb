/*
 * Checks calendar arithmetic on tick counts and the stored text of dates, which holds a UTC
 * instant while callers work in local time. FakeClock gets a fixed offset from the test;
 * SystemClock takes it from the process's time zone, which the last test sets and then puts back.
 */
#include "platform/clock.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using platform::DateTime;
using platform::FakeClock;

// Dereferences the optional without a check, so the fields must form a real date.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return *DateTime::FromCivil(year, month, day, hour, minute, second);
}

TEST(DateTime, CivilFieldsValidityAndArithmetic) {
    EXPECT_FALSE(DateTime::FromCivil(0, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(2024, 2, 31));
    EXPECT_FALSE(DateTime::FromCivil(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, 24, 0, 0));
    ASSERT_TRUE(DateTime::FromCivil(2024, 2, 29));

    const DateTime t = At(2023, 12, 31, 23, 59, 30);
    EXPECT_EQ(t.ToString(), "2023-12-31 23:59:30");
    EXPECT_EQ(t.AddSeconds(45).ToString(), "2024-01-01 00:00:15");
    EXPECT_EQ(t.AddMinutes(-60 * 24 * 365).ToString(), "2022-12-31 23:59:30");
    // Of the 60 days, 31 reach 31 January and the other 29 reach the leap day.
    EXPECT_EQ(t.AddDays(60).ToString(), "2024-02-29 23:59:30");
    // One tick is 0.0000001 seconds, so this addition must not round to nothing.
    EXPECT_LT(t, t.AddSeconds(0.0000001));
    EXPECT_EQ(t.AddHours(1).Day(), 1);

    // Far-out additions saturate at the ends of the range instead of overflowing.
    EXPECT_EQ(t.AddDays(1e300).ticks, DateTime::MaxTicks);
    EXPECT_EQ(t.AddDays(-1e300).ticks, 0);
    EXPECT_EQ(DateTime{DateTime::MaxTicks}.AddTicks(INT64_MAX).ticks, DateTime::MaxTicks);
}

// 1 January 2024 is tick 638396640000000000. With the top bit set for local kind, the signed value
// is that number minus 2^63, which gives -8584975396854775808. An hour is 36000000000 ticks, the
// difference between the two texts.
TEST(StoredDate, KnownValuesAreNegativeDecimalTextOfUtcTicksWithLocalKind) {
    FakeClock utc(At(2024, 1, 1), 0);
    EXPECT_EQ(utc.ToStoredText(At(2024, 1, 1)), "-8584975396854775808");

    // One hour east of Greenwich: the stored instant is one hour earlier.
    FakeClock east(At(2024, 1, 1), 3600);
    EXPECT_EQ(east.ToStoredText(At(2024, 1, 1)), "-8584975432854775808");
    const platform::BinaryDateResult read = east.ParseStoredText("-8584975432854775808");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.value, At(2024, 1, 1));

    // Read back in another zone the same instant shows that zone's local time.
    EXPECT_EQ(utc.ParseStoredText("-8584975432854775808").value.ToString(), "2023-12-31 23:00:00");
}

// At the ends the UTC instant leaves the range: 00:30 on the first day at +1 hour lies before year
// 1, and the last second of 9999 at -12 hours lies after that year. Both must come back unchanged.
// The 1234567 extra ticks check that fractions of a second survive, and the padding that
// surrounding blanks are skipped.
TEST(StoredDate, RoundTripsAcrossOffsetsAndTheEndsOfTheRange) {
    const DateTime cases[] = {At(2024, 3, 10, 12, 34, 56).AddTicks(1234567), At(1, 1, 1, 0, 30), At(1970, 1, 1),
                              At(9999, 12, 31, 23, 59, 59)};
    for (const int64_t offset : {-12 * 3600, -5 * 3600 - 1800, 0, 3600, 14 * 3600}) {
        const FakeClock clock(At(2024, 1, 1), offset);
        for (const DateTime& local : cases) {
            const std::string text = clock.ToStoredText(local);
            EXPECT_EQ(text.front(), '-');
            const platform::BinaryDateResult read = clock.ParseStoredText(" " + text + "\n");
            ASSERT_TRUE(read.ok) << text << ": " << read.error;
            EXPECT_EQ(read.value, local) << local.ToString() << " offset " << offset;
        }
    }
}

TEST(StoredDate, MalformedTextFailsWithAReason) {
    const FakeClock clock;
    // The twenty nines are well-formed digits but do not fit in 64 bits.
    const char* bad[] = {"", "   ", "abc", "12x", "-", "+-5", "1.5", "99999999999999999999",
                         // Unspecified kind with ticks past year 9999.
                         "4611686018427387903"};
    for (const char* text : bad) {
        const platform::BinaryDateResult read = clock.ParseStoredText(text);
        EXPECT_FALSE(read.ok) << '"' << text << '"';
        EXPECT_FALSE(read.error.empty()) << '"' << text << '"';
    }
    EXPECT_TRUE(clock.ParseStoredText("+638396640000000000").ok);
}

TEST(SystemClock, UsesTheZoneRulesAtEachInstant) {
    const char* previous = std::getenv("TZ");
    // Copied into a string, since the pointer from getenv may stop being valid once setenv changes
    // the variable.
    const std::optional<std::string> saved = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    // POSIX zone strings count west as positive, so -1 is one hour east. From the last Sunday of
    // March to the last Sunday of October the offset is two hours.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();

    const platform::SystemClock clock;
    EXPECT_EQ(clock.UtcOffsetSecondsAtLocal(At(2024, 1, 15, 12)), 3600);
    EXPECT_EQ(clock.UtcOffsetSecondsAtLocal(At(2024, 7, 15, 12)), 7200);
    const DateTime summer = At(2024, 7, 15, 12);
    EXPECT_EQ(clock.ToBinary(summer), FakeClock(summer, 7200).ToBinary(summer));
    EXPECT_EQ(clock.FromBinary(clock.ToBinary(summer)).value, summer);
    const DateTime now = clock.Now();
    EXPECT_EQ(clock.ParseStoredText(clock.ToStoredText(now)).value, now);

    if (saved) {
        setenv("TZ", saved->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace
