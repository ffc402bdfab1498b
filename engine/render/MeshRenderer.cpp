/*
 * Keeps a process-wide list of the enabled mesh renderers and finds the filter each one draws
 * from. Enabling appends to the list, and disabling or destruction removes the entry in constant
 * time through the stored index.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER(engine::MeshRenderer, "engine.render") {
    Field("material", &engine::MeshRenderer::material);
}

namespace engine {
namespace {

std::vector<MeshRenderer*>& Renderers() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

}  // namespace

MeshRenderer::~MeshRenderer() {
    OnDisable();
}

void MeshRenderer::OnEnable() {
    if (listIndex >= 0)
        return;
    listIndex = static_cast<int>(Renderers().size());
    Renderers().push_back(this);
}

void MeshRenderer::OnDisable() {
    if (listIndex < 0)
        return;
    auto& list = Renderers();
    MeshRenderer* last = list.back();
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B] with C at index 0.
    // Clearing this index must come last, as this renderer may itself be the last entry.
    list[static_cast<std::size_t>(listIndex)] = last;
    last->listIndex = listIndex;
    list.pop_back();
    listIndex = -1;
}

MeshFilter* MeshRenderer::Filter() {
    // Components are rarely added or removed, so one lookup is kept until the filter is gone.
    if (filter != nullptr) {
        for (Component* c : GetGameObject()->Components()) {
            // Compares addresses before using the cached pointer, so a filter already freed is
            // never dereferenced.
            if (c == filter && !c->IsDestroying())
                return filter;
        }
    }
    filter = GetGameObject()->GetComponent<MeshFilter>();
    return filter;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Renderers();
}

}  // namespace engine
