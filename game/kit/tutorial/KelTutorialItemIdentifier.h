#pragma once

#include <string>

#include "engine/scene/Component.h"

/// Names a tutorial item by an id, so that a definition can find the item without a direct link.
class KelTutorialItemIdentifier : public engine::Component {
    ENGINE_TYPE(KelTutorialItemIdentifier, engine::Component)
public:
    /// The id definitions look for (exact, case-sensitive).
    const std::string& Id() const { return id; }
    /// Sets the id (for identifiers made by code).
    void SetId(std::string value) { id = std::move(value); }

private:
    std::string id;
};
