#pragma once

#include "game/level/VexStartLevelViewBase.h"

/// The touch-to-start screen: the primary contact (a finger, the left mouse button, the autoplay bot) going down
/// on it starts the level, once per enabling. A contact already held when the screen came, or the quick second
/// tap of a double tap begun on the screen before, does not: the player gets to see the screen.
class VexStartLevelView : public VexStartLevelViewBase {
    ENGINE_TYPE(VexStartLevelView, VexStartLevelViewBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexStartLevelView() = default;

    /// True once this screen has started the level; false again whenever it is enabled.
    virtual bool IsInvokedStartLevel() const { return isInvokedStartLevel; }
    /// Marks the level as started by this screen, then hides the screen and publishes OnStart.
    void StartLevel() override;

protected:
    /// Sets whether this screen has started the level.
    virtual void SetIsInvokedStartLevel(bool value) { isInvokedStartLevel = value; }
    /// Forgets an earlier start.
    void OnEnable() override;
    /// Starts the level when the primary contact went down on this screen and it has not been started yet.
    void Update() override;

private:
    bool FreshPressOnThisScreen() const;

    bool isInvokedStartLevel = false;
    float enabledAt = 0.0f;
};
