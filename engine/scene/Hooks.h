#pragma once

#include <cstdint>

namespace engine {

/// The per-frame hooks a component type may override; only overriding types are put on that phase's list.
enum HookBit : std::uint32_t {
    kHookPhysicsStep = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookDebugOverlay = 1u << 3,
    kHookDebugDraw = 1u << 4,
    kHookDebugDrawSelected = 1u << 5,
};

/// The dispatch lists kept by the scene runtime, one per listed hook.
enum class HookPhase : int { PhysicsStep, Update, LateUpdate, DebugOverlay, DebugDraw, DebugDrawSelected, Count };

inline constexpr int kHookPhaseCount = static_cast<int>(HookPhase::Count);

}  // namespace engine
