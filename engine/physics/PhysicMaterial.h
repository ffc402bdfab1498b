#pragma once

#include "engine/physics/PhysicMaterialCombine.h"
#include "engine/reflect/Reflect.h"

namespace engine {

/// Surface properties of a collider, written inline in scene files as the collider's "material" field:
/// `"material": { "bounciness": 1, "dynamicFriction": 0, "bounceCombine": "Maximum" }`.
struct PhysicMaterial {
    ENGINE_ROOT_TYPE(PhysicMaterial)
public:
    /// Friction while sliding, 0..1.
    float dynamicFriction = 0.6f;
    /// Friction at rest, 0..1 (the solver uses one friction value; see CombinedFriction).
    float staticFriction = 0.6f;
    /// Share of the normal speed kept by a bounce, 0..1.
    float bounciness = 0.0f;
    /// How the frictions of two colliders combine.
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    /// How the bouncinesses of two colliders combine.
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    /// The friction used for a contact between `a` and `b` (the larger of static and dynamic friction, combined).
    static float CombinedFriction(const PhysicMaterial& a, const PhysicMaterial& b);
    /// The bounciness used for a contact between `a` and `b`.
    static float CombinedBounciness(const PhysicMaterial& a, const PhysicMaterial& b);
    /// Combines two values with the winning mode of `modeA` and `modeB`.
    static float Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB);

    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

}  // namespace engine
