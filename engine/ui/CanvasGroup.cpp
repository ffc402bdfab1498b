/*
 * Combines canvas groups from an element up to the root. Resolve starts from a fully open state
 * and lets FoldInto narrow it group by group, so alphas of 0.5 and 0.4 give 0.2.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER(CanvasGroup, "engine.ui") {
    Field("alpha", &CanvasGroup::alpha);
    Field("interactable", &CanvasGroup::interactable);
    Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float value) {
    alpha = Mathf::Clamp01(value);
}

bool CanvasGroup::FoldInto(State& state) const {
    // A disabled group changes nothing, and its ignoreParentGroups does not stop the walk either.
    if (!Enabled())
        return false;
    state.alpha *= Mathf::Clamp01(alpha);
    state.interactable = state.interactable && interactable;
    state.blocksRaycasts = state.blocksRaycasts && blocksRaycasts;
    return ignoreParentGroups;
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    State state;
    for (const Transform* t = object.GetTransform(); t != nullptr; t = t->Parent()) {
        bool stop = false;
        for (Component* c : t->GetGameObject()->Components()) {
            // The fold stands left of the ||, so a further group on the same object still counts
            // after one has asked to stop.
            if (auto* group = GameObject::As<CanvasGroup>(c); group != nullptr && !group->IsDestroying())
                stop = group->FoldInto(state) || stop;
        }
        if (stop)
            break;
    }
    return state;
}

}  // namespace engine
