/*
 * Does calendar arithmetic on a single tick count, from which the date and time fields are worked
 * out on request. Dates go through the chrono calendar, shifted between the year-1 and 1970
 * origins, while times of day are plain remainders. The adding methods for larger units lead
 * through AddSeconds to AddTicks, and results beyond the valid range stop at its ends.
 */
#include "platform/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// Days from 0001-01-01 to 1970-01-01, the offset between our tick origin and the sys_days origin.
constexpr int64_t DaysBeforeUnixEpoch = DateTime::UnixEpochTicks / DateTime::TicksPerDay;

// The Unix epoch is day 719,162 of the tick count, so subtracting that many days gives chrono day
// 0, 1970-01-01. The time of day is lost in the division.
std::chrono::year_month_day CivilDate(int64_t ticks) {
    const auto days = std::chrono::sys_days{std::chrono::days{ticks / DateTime::TicksPerDay - DaysBeforeUnixEpoch}};
    return std::chrono::year_month_day{days};
}

int64_t TicksOfDay(int64_t ticks) {
    return ticks % DateTime::TicksPerDay;
}

} // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // The range checks above let 31 April or 29 February of a common year through; the calendar
    // check catches them.
    if (!date.ok()) {
        return std::nullopt;
    }
    const int64_t days = std::chrono::sys_days{date}.time_since_epoch().count() + DaysBeforeUnixEpoch;
    const int64_t seconds = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return DateTime{days * TicksPerDay + seconds * TicksPerSecond};
}

DateTime DateTime::FromTicks(int64_t value) {
    if (value < 0) {
        return DateTime{0};
    }
    return DateTime{value > MaxTicks ? MaxTicks : value};
}

int DateTime::Year() const {
    return static_cast<int>(CivilDate(ticks).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks).day()));
}

int DateTime::Hour() const {
    return static_cast<int>(TicksOfDay(ticks) / (TicksPerSecond * 3600));
}

int DateTime::Minute() const {
    // At 13:45:10 the day has run 49,510 seconds, or 825 whole minutes, and 825 % 60 leaves 45.
    return static_cast<int>(TicksOfDay(ticks) / (TicksPerSecond * 60) % 60);
}

int DateTime::Second() const {
    return static_cast<int>(TicksOfDay(ticks) / TicksPerSecond % 60);
}

DateTime DateTime::AddTicks(int64_t delta) const {
    // Both operands lie in [0, MaxTicks] or are bounded by the clamp below, so compare before adding.
    if (delta > 0 && delta > MaxTicks - ticks) {
        return DateTime{MaxTicks};
    }
    // Negating ticks cannot overflow because it is never negative, whereas negating delta would
    // overflow for the smallest int64.
    if (delta < 0 && delta < -ticks) {
        return DateTime{0};
    }
    return DateTime{ticks + delta};
}

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN would pass both range checks below, and converting it to an integer is undefined, so the
    // date stays unchanged.
    if (std::isnan(seconds)) {
        return *this;
    }
    // A double holds whole numbers exactly up to 2^53, so shifts beyond about 28 years may be off
    // by some ticks.
    const double delta = std::round(seconds * static_cast<double>(TicksPerSecond));
    // Anything beyond the whole range saturates; this also keeps the conversion to int64 defined.
    constexpr double span = static_cast<double>(MaxTicks);
    if (delta >= span) {
        return DateTime{MaxTicks};
    }
    if (delta <= -span) {
        return DateTime{0};
    }
    return AddTicks(static_cast<int64_t>(delta));
}

DateTime DateTime::AddMinutes(double minutes) const {
    return AddSeconds(minutes * 60.0);
}

DateTime DateTime::AddHours(double hours) const {
    return AddSeconds(hours * 3600.0);
}

DateTime DateTime::AddDays(double days) const {
    return AddSeconds(days * 86400.0);
}

std::string DateTime::ToString() const {
    char text[32];
    // Four-digit years make this 19 characters plus the terminator, well within the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return text;
}

} // namespace platform
