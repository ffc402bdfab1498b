#include "engine/ui/UiFrame.h"

#include <algorithm>

#include "engine/render/Draw2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"

namespace engine {
namespace {

// After the 3D frame, which draws at lower orders of the Render phase.
constexpr int kRenderOrder = 200;

struct FrameState {
    std::vector<Ref<Canvas>> canvases;  // in the order they were enabled
    std::vector<Canvas*> sorted;        // this pass's root canvases in drawing order
    std::vector<UiFrame::Element> elements;
    bool installed = false;
};

FrameState& State() {
    static FrameState state;
    return state;
}

void SortCanvases() {
    FrameState& s = State();
    std::erase_if(s.canvases, [](const Ref<Canvas>& c) { return !c; });
    s.sorted.clear();
    for (const Ref<Canvas>& ref : s.canvases) {
        Canvas* c = ref.Get();
        if (c->IsActiveAndEnabled() && c->IsRootCanvas())
            s.sorted.push_back(c);
    }
    std::stable_sort(s.sorted.begin(), s.sorted.end(), [](const Canvas* a, const Canvas* b) {
        bool overlayA = a->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
        bool overlayB = b->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
        if (overlayA != overlayB)
            return !overlayA;
        return a->SortingOrder() < b->SortingOrder();
    });
}

void LayoutNode(Transform* t) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveSelf())
        return;
    if (RectTransform* rt = go->GetComponent<RectTransform>())
        rt->SyncWithTransform();
    for (Component* c : go->Components()) {
        if (!c->Enabled() || c->IsDestroying())
            continue;
        if (auto* controller = dynamic_cast<LayoutController*>(c))
            controller->ApplyLayout();
    }
    for (int i = 0; i < t->ChildCount(); ++i)
        LayoutNode(t->GetChild(i));
}

// Groups fold top-down here; CanvasGroup::Resolve walks bottom-up to the same result.
CanvasGroup::State FoldGroups(const GameObject& go, CanvasGroup::State state) {
    bool ignoreAbove = false;
    for (Component* c : go.Components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c);
        if (group != nullptr && group->Enabled() && !group->IsDestroying() && group->IgnoreParentGroups())
            ignoreAbove = true;
    }
    if (ignoreAbove)
        state = CanvasGroup::State{};
    for (Component* c : go.Components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c);
        if (group != nullptr && !group->IsDestroying())
            group->FoldInto(state);
    }
    return state;
}

void CollectNode(const Canvas& canvas, Transform* t, CanvasGroup::State groups) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveSelf())
        return;
    groups = FoldGroups(*go, groups);
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt != nullptr) {
        bool placed = false;
        UiFrame::Element element;
        for (Component* c : go->Components()) {
            auto* graphic = dynamic_cast<Graphic*>(c);
            if (graphic == nullptr || !graphic->Enabled() || graphic->IsDestroying())
                continue;
            if (!placed) {
                element.mapping = canvas.MappingOf(*t);
                element.rect = rt->Rect();
                element.groups = groups;
                placed = true;
            }
            element.graphic = graphic;
            State().elements.push_back(element);
        }
    }
    for (int i = 0; i < t->ChildCount(); ++i)
        CollectNode(canvas, t->GetChild(i), groups);
}

}  // namespace

void UiFrame::Install() {
    FrameState& s = State();
    if (s.installed)
        return;
    s.installed = true;
    Systems::Register(SystemPhase::Render, kRenderOrder, [] { UiFrame::Render(); });
    Systems::RegisterReset([] {
        State().canvases.clear();
        State().sorted.clear();
        State().elements.clear();
    });
}

void UiFrame::AddCanvas(Canvas* canvas) {
    Install();
    State().canvases.push_back(canvas);
}

void UiFrame::RemoveCanvas(Canvas* canvas) {
    std::erase_if(State().canvases, [canvas](const Ref<Canvas>& c) { return c.Get() == canvas || !c; });
}

void UiFrame::Layout() {
    SortCanvases();
    for (Canvas* c : State().sorted)
        LayoutNode(c->GetTransform());
}

void UiFrame::Render() {
    Layout();
    FrameState& s = State();
    s.elements.clear();
    for (Canvas* c : s.sorted)
        CollectNode(*c, c->GetTransform(), CanvasGroup::State{});
    if (!Draw2D::Drawing())
        return;
    for (const Element& e : s.elements) {
        Graphic* g = e.graphic.Get();
        if (g != nullptr && e.mapping.visible && e.groups.alpha > 0.0f)
            g->Draw(e.mapping, e.rect, e.groups.alpha);
    }
}

const std::vector<UiFrame::Element>& UiFrame::Elements() {
    return State().elements;
}

bool UiFrame::Hits(const Element& element, Vector2 screenPoint) {
    Graphic* g = element.graphic.Get();
    // The object may have been hidden since the pass; it stops taking pointers at once.
    if (g == nullptr || !g->IsActiveAndEnabled() || !g->RaycastTarget() || !element.groups.blocksRaycasts ||
        !element.mapping.visible)
        return false;
    Vector2 local;
    if (!element.mapping.Unmap(screenPoint, local))
        return false;
    const RectTransform::LocalRect& r = element.rect;
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

GameObject* UiFrame::Raycast(Vector2 screenPoint) {
    const auto& elements = State().elements;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (Hits(*it, screenPoint))
            return it->graphic->GetGameObject();
    }
    return nullptr;
}

void UiFrame::RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out) {
    const auto& elements = State().elements;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (Hits(*it, screenPoint))
            out.push_back(it->graphic->GetGameObject());
    }
}

}  // namespace engine
