/*
 * Registers the marker component and its one flag as a field.
 */
#include "game/kit/ai/KelAITargetPoint.h"

ENGINE_REGISTER(KelAITargetPoint, "game.kit") {
    Field("isEmpty", &KelAITargetPoint::isEmpty);
}
