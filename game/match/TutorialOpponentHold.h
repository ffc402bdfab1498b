#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Enemy;
class KelTutorialController;

/// Keeps the opponents still while the tutorial's steps run, so that a new player learns the moves without being
/// hit: their bodies are switched off and they make no decisions. Once the last step is done (or the tutorial is
/// quit, or closed by the end of the level) they take up the match from idle. A hit still counts on a held opponent,
/// and one that ends up with a ball in its hands (pushed into it) is let go at once.
class TutorialOpponentHold : public engine::Component {
    ENGINE_TYPE(TutorialOpponentHold, engine::Component)
public:
    /// True while the opponents are held.
    bool Holding() const { return holding; }

protected:
    /// Holds or releases the opponents as the tutorial opens and closes.
    void LateUpdate() override;
    /// Releases the opponents.
    void OnDisable() override;

private:
    void Hold();
    void Release();
    void LetGoOfArmed();
    static void ReleaseOne(Enemy& enemy);

    engine::Ref<KelTutorialController> tutorial;
    bool holding = false;
    std::vector<engine::Ref<Enemy>> held;
};
