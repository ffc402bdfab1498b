#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/foundation/VexLevelEventBase.h"

/// A scene component without fields or behaviour that is the enclosing scope of the four match events.
///
/// Characters are identified by their transform, held as engine::Ref so that a handler can tell a character
/// destroyed meanwhile (the Ref reads null) and the match managers can key dictionaries on it.
class EventManager : public engine::Component {
    ENGINE_TYPE(EventManager, engine::Component)
public:
    /// A character scored a hit; `Score` is its new total.
    class OnCharacterScored : public VexLevelEventBase {
    public:
        /// The character that scored.
        engine::Ref<engine::Transform> Character;
        /// The character's new score.
        int Score = 0;
    };

    /// A character was hit and survived; `Health` is what it has left.
    class OnCharacterTakeDamage : public VexLevelEventBase {
    public:
        /// The character that was hit.
        engine::Ref<engine::Transform> Character;
        /// The character's health after the hit.
        int Health = 0;
    };

    /// A character's health reached zero.
    class OnCharacterDeath : public VexLevelEventBase {
    public:
        /// The character that died.
        engine::Ref<engine::Transform> Character;
    };

    /// Declared for the end of a level by a character's action; nothing publishes or subscribes to it.
    class OnLevelEndAction : public VexLevelEventBase {
    public:
        /// The character concerned.
        engine::Ref<engine::Transform> Character;
    };
};
