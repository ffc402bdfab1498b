/*
 * Writes colours as text, streaming them through the same formatter as ToString().
 */
#include "engine/math/Color.h"

#include <ostream>

#include "engine/math/FloatText.h"

namespace engine {

std::string Color::ToString(int decimals) const {
    return "RGBA" + FormatFloatTuple({r, g, b, a}, decimals);
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    // Streams with the default three decimals, so opaque red prints RGBA(1.000, 0.000, 0.000,
    // 1.000).
    return out << c.ToString();
}

}  // namespace engine
