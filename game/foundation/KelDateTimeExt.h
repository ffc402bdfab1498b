#pragma once

#include <string>

#include "engine/platform/DateTime.h"

/// Comparisons and text forms of date-times. The calendar fields are compared as stored; the kind (UTC, local,
/// unspecified) is not looked at.
class KelDateTimeExt {
public:
    /// Holds only static members.
    KelDateTimeExt() = delete;

    /// True when the years agree.
    static bool IsSameYear(const engine::DateTime& source, const engine::DateTime& value) {
        return SameFields(source, value, 1);
    }
    /// True when year and month agree.
    static bool IsSameMonth(const engine::DateTime& source, const engine::DateTime& value) {
        return SameFields(source, value, 2);
    }
    /// True when year, month and day agree.
    static bool IsSameDay(const engine::DateTime& source, const engine::DateTime& value) {
        return SameFields(source, value, 3);
    }
    /// True when the day and the hour agree.
    static bool IsSameHour(const engine::DateTime& source, const engine::DateTime& value) {
        return SameFields(source, value, 4);
    }
    /// True when the hour and the minute agree.
    static bool IsSameMinute(const engine::DateTime& source, const engine::DateTime& value) {
        return SameFields(source, value, 5);
    }
    /// True when the minute and the second agree.
    static bool IsSameSecond(const engine::DateTime& source, const engine::DateTime& value) {
        return SameFields(source, value, 6);
    }
    /// True when the second and the millisecond agree.
    static bool IsSameMillisecond(const engine::DateTime& source, const engine::DateTime& value) {
        return SameFields(source, value, 7);
    }
    /// "yyyyMMddHHmmssfffffff": the date, the 24-hour time and seven digits of the second's fraction, 21 digits.
    static std::string ToLongTimeStampString(const engine::DateTime& source);

private:
    // Compares the first `count` fields of year, month, day, hour, minute, second, millisecond.
    static bool SameFields(const engine::DateTime& a, const engine::DateTime& b, int count);
};
