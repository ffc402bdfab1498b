/*
 * Compares date-times by a prefix of their calendar fields and formats them as fixed-width digits.
 */
#include "game/foundation/KelDateTimeExt.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The calendar fields from the coarsest to the finest; IsSame… compares a prefix of this table.
std::array<int, 7> CalendarFields(const engine::DateTime& d) {
    return {d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second(), d.Millisecond()};
}

}  // namespace

bool KelDateTimeExt::SameFields(const engine::DateTime& a, const engine::DateTime& b, int count) {
    const std::array<int, 7> x = CalendarFields(a);
    const std::array<int, 7> y = CalendarFields(b);
    // The count must stay within 0 to 7; 4 compares year, month, day and hour.
    return std::equal(x.begin(), x.begin() + count, y.begin());
}

std::string KelDateTimeExt::ToLongTimeStampString(const engine::DateTime& source) {
    // The ticks left over within the second: a quarter of a second prints as 2500000, zero-padded
    // to seven digits.
    const long long fraction = source.Ticks() % engine::TimeSpan::kTicksPerSecond;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d%02d%07lld", source.Year(), source.Month(), source.Day(),
                  source.Hour(), source.Minute(), source.Second(), fraction);
    return buffer;
}
