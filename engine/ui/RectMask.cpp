/*
 * Registers RectMask with no fields, as it holds no data.
 */
#include "engine/ui/RectMask.h"

namespace engine {

ENGINE_REGISTER(RectMask, "engine.ui") {}

}  // namespace engine
