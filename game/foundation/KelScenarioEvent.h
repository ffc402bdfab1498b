#pragma once

#include "game/foundation/KelBaseHostEvent.h"

/// Library base of the scenario events: which scene comes next. Nothing in the game publishes or subscribes.
class KelScenarioEvent : public KelBaseHostEvent {
public:
    /// The build index of the scene to go to next.
    int NextScene() const { return nextScene; }
    /// Sets the build index of the scene to go to next.
    void SetNextScene(int value) { nextScene = value; }

protected:
    KelScenarioEvent() = default;

private:
    int nextScene = 0;
};
