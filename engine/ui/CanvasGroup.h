#pragma once

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

/// Fades, locks or lets pointers through a whole UI subtree at once.
///
/// The effective values of an element combine every enabled group on its object and its ancestors: alphas
/// multiply, `interactable` and `blocksRaycasts` hold only when every group says so. A group with
/// `ignoreParentGroups` ends the walk: groups above it have no say over its subtree. A group faded to alpha 0
/// still blocks pointers unless `blocksRaycasts` is cleared too (a view fading out stops blocking only when
/// its fade is done).
class CanvasGroup final : public Component {
    ENGINE_TYPE(CanvasGroup, Component)
public:
    /// What the groups above an element (and on it) add up to.
    struct State {
        /// Product of the alphas, 0..1.
        float alpha = 1.0f;
        /// True when every group lets its elements be used.
        bool interactable = true;
        /// True when every group lets its elements catch pointers.
        bool blocksRaycasts = true;
    };

    /// This group's opacity, 0..1.
    float Alpha() const { return alpha; }
    /// Sets the opacity, limited to 0..1.
    void SetAlpha(float value);
    /// Whether buttons and controls in the subtree react to pointers.
    bool Interactable() const { return interactable; }
    /// Sets whether the subtree reacts.
    void SetInteractable(bool value) { interactable = value; }
    /// Whether the subtree's graphics catch pointers (and so hide what is behind them from pointers).
    bool BlocksRaycasts() const { return blocksRaycasts; }
    /// Sets whether the subtree catches pointers.
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    /// Whether groups above this one are ignored.
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    /// Sets whether groups above this one are ignored.
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

    /// The combined state of every enabled group on `object` and above it.
    static State Resolve(const GameObject& object);
    /// Folds one group into a state gathered so far from the element upwards; true when the walk stops here.
    bool FoldInto(State& state) const;

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
