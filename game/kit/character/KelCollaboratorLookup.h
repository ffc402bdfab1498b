#pragma once

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

/// Finds a collaborator a kit component was not given in its file: the first component of kind T on the same
/// scene object or, failing that, in its children. A component without one is told once and then stays idle:
/// the search runs again only after a collaborator that was there is gone.
template <class T>
class KelCollaboratorLookup {
public:
    /// `field` when it is set and alive; otherwise the one found (stored in `field`), or null after one warning
    /// naming `owner` and `what`.
    T* Resolve(engine::Ref<T>& field, const engine::Component& owner, std::string_view what) {
        if (T* found = field.Get()) {
            searched = false;
            return found;
        }
        if (searched)
            return nullptr;
        searched = true;
        if (const engine::GameObject* go = owner.GetGameObject())
            field = go->GetComponentInChildren<T>(true);
        if (!field) {
            engine::Log::Warning(owner.Name() + ": " + owner.Type().Name() + " has no " + std::string(what) +
                                     " on its object or below it; it does nothing",
                                 &owner);
        }
        return field.Get();
    }

private:
    bool searched = false;
};
