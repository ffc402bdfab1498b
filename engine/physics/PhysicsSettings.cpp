/*
 * Keeps one process-wide settings object, filled from the project settings on the first Get() and
 * again on the first Get() after a Reset().
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/scene/ProjectSettings.h"

namespace engine {

namespace {
struct State {
    PhysicsSettings settings;
    bool loaded = false;
};
State& TheState() {
    static State state;
    return state;
}
}  // namespace

PhysicsSettings& PhysicsSettings::Get() {
    State& s = TheState();
    if (!s.loaded) {
        s.loaded = true;
        s.settings = PhysicsSettings();
        const ProjectSettings& project = ProjectSettings::Current();
        s.settings.gravity = project.gravity;
        s.settings.layerCollides.fill(0xFFFFFFFFu);
        // Clears both mirrored bits: the pair {3, 5} drops bit 5 of row 3 and bit 3 of row 5.
        // Pairs with a layer outside 0..31 are skipped.
        for (auto [a, b] : project.ignoredLayerPairs) {
            if (a < 0 || a > 31 || b < 0 || b > 31)
                continue;
            s.settings.layerCollides[a] &= ~(1u << b);
            s.settings.layerCollides[b] &= ~(1u << a);
        }
    }
    return s.settings;
}

void PhysicsSettings::Reset() {
    TheState().loaded = false;
}

}  // namespace engine
