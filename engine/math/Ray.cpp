/*
 * Builds a ray's text from its two vectors' own text; streaming uses the default single decimal.
 */
#include "engine/math/Ray.h"

#include <ostream>

namespace engine {

std::string Ray::ToString(int decimals) const {
    return "Origin: " + origin.ToString(decimals) + ", Dir: " + direction.ToString(decimals);
}

std::ostream& operator<<(std::ostream& out, const Ray& ray) {
    return out << ray.ToString();
}

}  // namespace engine
