#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

/// The names of a kit character's animation parameters (a settings asset under Resources/Settings), and their
/// name hashes once Initialize() has run. MoveSpeed is a float parameter; the other six are triggers.
class VexCharacterAnimationParameterSettings : public engine::Object {
    ENGINE_ROOT_TYPE(VexCharacterAnimationParameterSettings)
public:
    /// Computes the seven hashes from the names.
    virtual void Initialize();
    /// True once Initialize() has run.
    bool IsInitialized() const { return initialized; }

    /// The hash of the "death backward" trigger.
    std::int32_t DeathBackwardParameterHashId() const { return deathBackwardParameterHashId; }
    /// The hash of the "death forward" trigger.
    std::int32_t DeathForwardParameterHashId() const { return deathForwardParameterHashId; }
    /// The hash of the "fight idle" trigger.
    std::int32_t FightIdleParameterHashId() const { return fightIdleParameterHashId; }
    /// The hash of the "idle" trigger.
    std::int32_t IdleParameterHashId() const { return idleParameterHashId; }
    /// The hash of the "jump" trigger.
    std::int32_t JumpParameterHashId() const { return jumpParameterHashId; }
    /// The hash of the "joyful jump" trigger.
    std::int32_t JoyfulJumpParameterHashId() const { return joyfulJumpParameterHashId; }
    /// The hash of the move-speed float.
    std::int32_t MoveSpeedParameterHashId() const { return moveSpeedParameterHashId; }

private:
    std::string idleParameterName = "Idle";
    std::string deathBackwardParameterName = "DeathBackward";
    std::string deathForwardParameterName = "DeathForward";
    std::string fightIdleParameterName = "FightIdle";
    std::string jumpParameterName = "Jump";
    std::string joyfulJumpParameterName = "JoyfulJump";
    std::string moveSpeedParameterName = "MoveSpeed";
    std::int32_t deathBackwardParameterHashId = 0;
    std::int32_t deathForwardParameterHashId = 0;
    std::int32_t fightIdleParameterHashId = 0;
    std::int32_t idleParameterHashId = 0;
    std::int32_t jumpParameterHashId = 0;
    std::int32_t joyfulJumpParameterHashId = 0;
    std::int32_t moveSpeedParameterHashId = 0;
    bool initialized = false;
};
