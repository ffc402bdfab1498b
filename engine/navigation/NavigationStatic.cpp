/*
 * Registers the component and its walkable field under the name engine.navigation.
 */
#include "engine/navigation/NavigationStatic.h"

namespace engine {

ENGINE_REGISTER(NavigationStatic, "engine.navigation") {
    Field("walkable", &NavigationStatic::walkable);
}

}  // namespace engine
