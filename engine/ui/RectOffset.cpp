/*
 * Registers the four side paddings by name, so reflection can reach each one.
 */
#include "engine/ui/RectOffset.h"

namespace engine {

ENGINE_REGISTER(RectOffset, "engine.ui") {
    Field("left", &RectOffset::left);
    Field("right", &RectOffset::right);
    Field("top", &RectOffset::top);
    Field("bottom", &RectOffset::bottom);
}

}  // namespace engine
