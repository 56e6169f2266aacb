/*
 * Converts local date-times to a 64-bit number or its decimal text and back. Encoding subtracts
 * the UTC offset and decoding adds the offset in force at that instant, so a stored value keeps
 * its moment when the device changes zone. The offsets come from virtual methods, answered by the
 * C library for the system clock and by a fixed number for the fake one. Bad input comes back as a
 * failed result with a reason.
 */
#include "platform/clock.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace platform {

namespace {

constexpr uint64_t LocalKindBit = uint64_t{1} << 63;
constexpr uint64_t TicksMask = (uint64_t{1} << 62) - 1;
// UTC ticks below zero (a local time just after 0001-01-01 east of Greenwich) wrap to the top of the 62-bit field.
constexpr int64_t TicksCeiling = int64_t{1} << 62;

int64_t SecondsToTicks(int64_t seconds) {
    return seconds * DateTime::TicksPerSecond;
}

BinaryDateResult Failure(std::string reason) {
    return BinaryDateResult{false, DateTime{}, std::move(reason)};
}

std::time_t ToUnixSeconds(DateTime utc) {
    const int64_t sinceEpoch = utc.ticks - DateTime::UnixEpochTicks;
    int64_t seconds = sinceEpoch / DateTime::TicksPerSecond;
    // Division truncates towards zero, but times before 1970 must round down: -5,000,000 ticks
    // (half a second) give 0, which the negative remainder corrects to -1.
    if (sinceEpoch % DateTime::TicksPerSecond < 0) {
        --seconds;
    }
    return static_cast<std::time_t>(seconds);
}

int64_t OffsetAtUnixSeconds(std::time_t seconds) {
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

} // namespace

int64_t Clock::ToBinary(DateTime local) const {
    int64_t stored = local.ticks - SecondsToTicks(UtcOffsetSecondsAtLocal(local));
    // For example, 00:30 on 0001-01-01 at offset +3600 gives 18,000,000,000 - 36,000,000,000 =
    // -18,000,000,000 ticks; adding 2^62 makes that fit the unsigned field.
    if (stored < 0) {
        stored += TicksCeiling;
    }
    return static_cast<int64_t>((static_cast<uint64_t>(stored) & TicksMask) | LocalKindBit);
}

BinaryDateResult Clock::FromBinary(int64_t binary) const {
    const uint64_t bits = static_cast<uint64_t>(binary);
    int64_t ticks = static_cast<int64_t>(bits & TicksMask);
    if ((bits & LocalKindBit) == 0) {
        // Unspecified and UTC kinds hold their ticks unconverted.
        if (ticks > DateTime::MaxTicks) {
            return Failure("binary date out of range: " + std::to_string(binary));
        }
        return BinaryDateResult{true, DateTime{ticks}, {}};
    }
    // Valid ticks end near 3.16e18 and 2^62 is about 4.61e18, so a value within a day of the top
    // can only be a wrapped negative.
    if (ticks > TicksCeiling - DateTime::TicksPerDay) {
        ticks -= TicksCeiling;
    }
    // FromTicks clamps a negative count to zero, so a wrapped value is given the offset of the
    // first valid instant.
    const int64_t offsetTicks = SecondsToTicks(UtcOffsetSecondsAtUtc(DateTime::FromTicks(ticks)));
    ticks += offsetTicks;
    // A time of day near the year-1 origin may land just below zero; it wraps within the day.
    if (ticks < 0) {
        // With offset 0, the -18,000,000,000 ticks from the ToBinary example become
        // 846,000,000,000, which is 23:30 on 0001-01-01.
        ticks += DateTime::TicksPerDay;
    }
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        return Failure("binary date out of range: " + std::to_string(binary));
    }
    return BinaryDateResult{true, DateTime{ticks}, {}};
}

std::string Clock::ToStoredText(DateTime local) const {
    return std::to_string(ToBinary(local));
}

BinaryDateResult Clock::ParseStoredText(std::string_view text) const {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    const std::string_view original = text;
    // std::from_chars accepts a minus but no plus, so the plus is removed by hand. The next check
    // then refuses "+-5", which would otherwise parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty() || (original.front() == '+' && text.front() == '-')) {
        return Failure("stored date is not a number: \"" + std::string(original) + "\"");
    }
    int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    if (error == std::errc::result_out_of_range) {
        return Failure("stored date out of range: \"" + std::string(original) + "\"");
    }
    // Parsing stops at the first character that is no digit, so the end must be compared to reject
    // text such as "12x".
    if (error != std::errc{} || end != text.data() + text.size()) {
        return Failure("stored date is not a number: \"" + std::string(original) + "\"");
    }
    return FromBinary(binary);
}

DateTime SystemClock::Now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t utcTicks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, DateTime::TicksPerSecond>>>(sinceEpoch)
            .count() +
        DateTime::UnixEpochTicks;
    const DateTime utc = DateTime::FromTicks(utcTicks);
    // The offset is looked up by UTC instant, which stays unambiguous when clocks go back and a
    // local hour repeats.
    return utc.AddTicks(SecondsToTicks(UtcOffsetSecondsAtUtc(utc)));
}

int64_t SystemClock::UtcOffsetSecondsAtUtc(DateTime utc) const {
    return OffsetAtUnixSeconds(ToUnixSeconds(utc));
}

int64_t SystemClock::UtcOffsetSecondsAtLocal(DateTime local) const {
    std::tm fields{};
    fields.tm_year = local.Year() - 1900;
    fields.tm_mon = local.Month() - 1;
    fields.tm_mday = local.Day();
    fields.tm_hour = local.Hour();
    fields.tm_min = local.Minute();
    fields.tm_sec = local.Second();
    // A negative value lets mktime work out whether daylight saving applies.
    fields.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&fields);
    // This result means failure but is also the real second before the Unix epoch. Either way the
    // offset is looked up again, reading the local fields as if they were UTC.
    if (seconds == static_cast<std::time_t>(-1)) {
        return OffsetAtUnixSeconds(ToUnixSeconds(local));
    }
    return fields.tm_gmtoff;
}

FakeClock::FakeClock() : now_(*DateTime::FromCivil(2024, 1, 1, 12, 0, 0)) {}

FakeClock::FakeClock(DateTime now, int64_t utcOffsetSeconds) : now_(now), offsetSeconds_(utcOffsetSeconds) {}

} // namespace platform
