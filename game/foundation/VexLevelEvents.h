#pragma once

#include <optional>

#include "engine/math/Vector3.h"
#include "game/foundation/VexLevelEventBase.h"

/// One level scene found in the build list (defined by the level loading service).
class VexLevelScene;

/// The enclosing scope of the eight level events; it has no members of its own.
///
/// `LevelScene` points into the level loading service's list of level scenes, which lives for the whole run.
class VexLevelEvents {
public:
    /// A scope only; never made.
    VexLevelEvents() = delete;

    /// A level scene has finished loading.
    class OnLoad : public VexLevelEventBase {
    public:
        /// The level scene that loaded.
        VexLevelScene* LevelScene() const { return levelScene; }
        /// Sets the level scene that loaded.
        void SetLevelScene(VexLevelScene* value) { levelScene = value; }

    private:
        VexLevelScene* levelScene = nullptr;
    };

    /// A level scene was unloaded.
    class OnUnLoad : public VexLevelEventBase {
    public:
        /// The level scene that unloaded.
        VexLevelScene* LevelScene() const { return levelScene; }
        /// Sets the level scene that unloaded.
        void SetLevelScene(VexLevelScene* value) { levelScene = value; }

    private:
        VexLevelScene* levelScene = nullptr;
    };

    /// The player started the level.
    class OnStart : public VexLevelEventBase {};

    /// The level ended, either way.
    class OnEnd : public VexLevelEventBase {};

    /// The level was lost.
    class OnFail : public VexLevelEventBase {};

    /// The level was won.
    class OnSuccess : public VexLevelEventBase {
    public:
        /// Where the success screen plays its celebration effect, when given. No publisher in the game sets it.
        std::optional<engine::Vector3> EffectsPlayerPosition() const { return effectsPlayerPosition; }
        /// Sets or clears where the celebration effect plays.
        void SetEffectsPlayerPosition(std::optional<engine::Vector3> value) { effectsPlayerPosition = value; }

    private:
        std::optional<engine::Vector3> effectsPlayerPosition;
    };

    /// The player asked for the next level.
    class OnLoadNext : public VexLevelEventBase {};

    /// The player asked to replay the level.
    class OnRestart : public VexLevelEventBase {};
};
