#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

/// A calendar date and time without a zone, counted in 100 ns ticks since 0001-01-01 00:00 (proleptic Gregorian).
struct DateTime {
    /// Ticks per second (one tick is 100 ns).
    static constexpr int64_t TicksPerSecond = 10'000'000;
    /// Ticks per day.
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
    /// Largest valid tick count: 9999-12-31 23:59:59.9999999.
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// Tick count of 1970-01-01 00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// 100 ns ticks since 0001-01-01 00:00, in [0, MaxTicks].
    int64_t ticks = 0;

    /// The date-time with the given fields; empty when the date or the time does not exist (0/0/0, 31 February).
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    /// The date-time at a tick count, clamped into [0, MaxTicks].
    static DateTime FromTicks(int64_t ticks);

    /// Year 1..9999.
    int Year() const;
    /// Month 1..12.
    int Month() const;
    /// Day of month 1..31.
    int Day() const;
    /// Hour 0..23.
    int Hour() const;
    /// Minute 0..59.
    int Minute() const;
    /// Second 0..59.
    int Second() const;

    /// Adds whole ticks; the result is clamped into the valid range instead of overflowing.
    DateTime AddTicks(int64_t delta) const;
    /// Adds seconds (may be negative or fractional), rounded to the nearest tick and clamped.
    DateTime AddSeconds(double seconds) const;
    /// Adds minutes, like AddSeconds.
    DateTime AddMinutes(double minutes) const;
    /// Adds hours, like AddSeconds.
    DateTime AddHours(double hours) const;
    /// Adds days of 24 hours, like AddSeconds.
    DateTime AddDays(double days) const;

    /// Text "yyyy-MM-dd HH:mm:ss" for log lines.
    std::string ToString() const;

    auto operator<=>(const DateTime&) const = default;
};

} // namespace platform
