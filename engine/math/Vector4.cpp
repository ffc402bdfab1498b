/*
 * Turns a vector into text; the stream operator goes through ToString with its default precision.
 */
#include "engine/math/Vector4.h"

#include <ostream>

#include "engine/math/FloatText.h"

namespace engine {

std::string Vector4::ToString(int decimals) const {
    return FormatFloatTuple({x, y, z, w}, decimals);
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << v.ToString();
}

}  // namespace engine
