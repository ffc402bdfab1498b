#pragma once

#include <array>

#include "engine/physics/Collider.h"
#include "game/match/EnemyState.h"

/// The opponent throws: it turns to the nearest other character (alive or dead, player or opponent), widening
/// its search by the search radius until it finds one, and starts its throw. A movement under way goes on.
///
/// The search gives up after kMaxSearchPasses widenings: with no other character anywhere, nothing is thrown.
class EnemyThrowState : public EnemyState {
    ENGINE_TYPE(EnemyThrowState, EnemyState)
public:
    /// Widenings of the target search before it gives up.
    static constexpr int kMaxSearchPasses = 16;
    /// Most characters one pass looks at.
    static constexpr int kMaxCharacters = 32;

    /// The character the last throw was aimed at, or null.
    engine::Collider* Target() const { return target.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Collider* FindTarget();

    engine::Ref<engine::Collider> target;
    std::array<engine::Collider*, kMaxCharacters> found{};
    std::array<engine::Collider*, kMaxCharacters> others{};
};
