#include "game/foundation/KelDateTimeExt.h"

#include <cstdio>

namespace {

using Field = int (engine::DateTime::*)() const;

// The calendar fields from the coarsest to the finest; IsSame… compares a prefix of this table.
constexpr Field kFields[] = {&engine::DateTime::Year,       &engine::DateTime::Month,  &engine::DateTime::Day,
                             &engine::DateTime::Hour,       &engine::DateTime::Minute, &engine::DateTime::Second,
                             &engine::DateTime::Millisecond};

}  // namespace

bool KelDateTimeExt::SameFields(const engine::DateTime& a, const engine::DateTime& b, int count) {
    for (int i = 0; i < count; ++i) {
        if ((a.*kFields[i])() != (b.*kFields[i])())
            return false;
    }
    return true;
}

std::string KelDateTimeExt::ToLongTimeStampString(const engine::DateTime& source) {
    const long long fraction = source.Ticks() % engine::TimeSpan::kTicksPerSecond;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d%02d%07lld", source.Year(), source.Month(), source.Day(),
                  source.Hour(), source.Minute(), source.Second(), fraction);
    return buffer;
}
