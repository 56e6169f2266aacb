#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/date_time.h"

namespace platform {

/// Outcome of decoding a stored date: ok with a local date-time, or a failure with a reason.
struct BinaryDateResult {
    /// True when the value decoded to a valid date-time.
    bool ok = false;
    /// The local date-time; 0001-01-01 when decoding failed.
    DateTime value;
    /// Why decoding failed; empty when ok.
    std::string error;
};

/// The device's local date and time, its UTC offset and the 64-bit binary date form stored in the settings.
class Clock {
public:
    virtual ~Clock() = default;

    /// Local date-time now.
    virtual DateTime Now() const = 0;
    /// Offset of local time from UTC in seconds (east positive) at the instant given in UTC.
    virtual int64_t UtcOffsetSecondsAtUtc(DateTime utc) const = 0;
    /// Offset of local time from UTC in seconds at the instant given in local time.
    virtual int64_t UtcOffsetSecondsAtLocal(DateTime local) const = 0;

    /// Offset of local time from UTC now, in seconds.
    int64_t UtcOffsetSeconds() const { return UtcOffsetSecondsAtLocal(Now()); }

    /// Binary date of a local date-time: UTC ticks in bits 0..61, kind "local" (2) in bits 62..63, so negative.
    int64_t ToBinary(DateTime local) const;
    /// Decodes a binary date back to local time with the offset at that instant; fails on an invalid value.
    BinaryDateResult FromBinary(int64_t binary) const;
    /// The binary date of a local date-time as signed decimal text, the form kept in the settings store.
    std::string ToStoredText(DateTime local) const;
    /// Parses signed decimal text (surrounding blanks allowed) and decodes it; fails on anything else.
    BinaryDateResult ParseStoredText(std::string_view text) const;
};

/// The desktop clock: system time in the process's time zone (TZ or /etc/localtime).
class SystemClock : public Clock {
public:
    DateTime Now() const override;
    int64_t UtcOffsetSecondsAtUtc(DateTime utc) const override;
    int64_t UtcOffsetSecondsAtLocal(DateTime local) const override;
};

/// A clock for tests: stands still until set or advanced, with a fixed UTC offset.
class FakeClock : public Clock {
public:
    /// Starts at 2024-01-01 12:00 local, offset 0.
    FakeClock();
    /// Starts at the given local date-time with the given offset in seconds.
    explicit FakeClock(DateTime now, int64_t utcOffsetSeconds = 0);

    DateTime Now() const override { return now_; }
    int64_t UtcOffsetSecondsAtUtc(DateTime) const override { return offsetSeconds_; }
    int64_t UtcOffsetSecondsAtLocal(DateTime) const override { return offsetSeconds_; }

    /// Sets the local date-time now.
    void Set(DateTime now) { now_ = now; }
    /// Moves now by seconds (negative goes back).
    void AdvanceSeconds(double seconds) { now_ = now_.AddSeconds(seconds); }
    /// Moves now by minutes.
    void AdvanceMinutes(double minutes) { now_ = now_.AddMinutes(minutes); }
    /// Moves now by days.
    void AdvanceDays(double days) { now_ = now_.AddDays(days); }
    /// Sets the UTC offset in seconds used for every instant.
    void SetUtcOffsetSeconds(int64_t seconds) { offsetSeconds_ = seconds; }

private:
    DateTime now_;
    int64_t offsetSeconds_ = 0;
};

} // namespace platform
