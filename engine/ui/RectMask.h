#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Clips everything below its object to the object's rectangle on the screen: drawing and pointer hits
/// alike, so a scroll-snap list shows (and lets the finger reach) only the panels inside its viewport. Masks
/// inside masks clip to the overlap. A turned mask clips to the upright screen rectangle that holds it.
class RectMask final : public Component {
    ENGINE_TYPE(RectMask, Component)
};

}  // namespace engine
