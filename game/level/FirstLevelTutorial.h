#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"

class KelTutorialController;

/// Shows the tutorial on the first level of a fresh game: when the level starts and the stored level record has
/// not moved on yet (its FakeLevelIndex is 0, or there is no record), it gives the tutorial its title, opening and
/// closing texts and opens it; when the level ends it closes it, so that it never covers an end screen.
///
/// Nothing new is stored: a player who moved on never sees it again, and one who restarts the first level sees it
/// once more.
class FirstLevelTutorial : public engine::Component {
    ENGINE_TYPE(FirstLevelTutorial, engine::Component)
public:
    /// The tutorial shown; its object waits inactive until the level starts.
    KelTutorialController* Tutorial() const { return tutorial.Get(); }
    /// True when the stored record says the player has not moved on from the first level.
    bool IsFirstLevelOfFreshGame() const;

protected:
    /// Subscribes to the start and the end of the level.
    void Start() override;
    /// Ends the subscriptions.
    void OnTeardown() override;

private:
    void HandleOnStart();
    void HandleOnEnd();

    engine::Ref<KelTutorialController> tutorial;
    std::string title;
    std::string initialText;
    std::string lastText;
    engine::CompositeDisposable disposables;
};
