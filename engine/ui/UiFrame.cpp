#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

// After the 3D frame, which draws at lower orders of the Render phase.
constexpr int kRenderOrder = 200;

struct FrameState {
    std::vector<Ref<Canvas>> canvases;  // in the order they were enabled
    std::vector<Canvas*> sorted;        // this pass's root canvases in drawing order
    std::vector<UiFrame::Element> elements;
    // A world-space canvas's children, farthest from the camera first, so nearer rows cover farther ones.
    std::vector<std::pair<float, Transform*>> byDepth;
    bool installed = false;
    // Set by a pass that drew nothing: the elements are collected when a hit test first asks for them.
    bool stale = false;
    // Which component classes are layout controllers, by their exact class.
    std::vector<std::pair<const std::type_info*, bool>> controllerClasses;
};

FrameState& State() {
    static FrameState state;
    return state;
}

// A stable sort that needs no temporary buffer (std::stable_sort allocates one every frame); the lists are a
// handful of canvases or rows.
template <class T, class Less>
void InsertionSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        std::size_t j = i;
        while (j > 0 && less(item, items[j - 1])) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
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
    InsertionSort(s.sorted, [](const Canvas* a, const Canvas* b) {
        bool overlayA = a->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
        bool overlayB = b->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
        if (overlayA != overlayB)
            return !overlayA;
        return a->SortingOrder() < b->SortingOrder();
    });
}

// The cross cast from a component to the controller interface is slow and fails for nearly every component;
// whether it succeeds depends on the class alone, so it is tried once per class.
LayoutController* AsLayoutController(Component* c) {
    const std::type_info* cls = &typeid(*c);
    for (const auto& [known, isController] : State().controllerClasses) {
        if (known == cls)
            return isController ? dynamic_cast<LayoutController*>(c) : nullptr;
    }
    auto* controller = dynamic_cast<LayoutController*>(c);
    State().controllerClasses.emplace_back(cls, controller != nullptr);
    return controller;
}

// Top-down with the parent's plane in hand: each element is synced and measured once per pass.
void LayoutNode(Transform* t, const RectTransform::ParentPlane& parent) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveSelf())
        return;
    RectTransform::ParentPlane own;
    own.rect = go->GetComponent<RectTransform>();
    if (own.rect != nullptr)
        own.area = own.rect->SyncWithin(parent);
    bool laidOut = false;
    for (Component* c : go->Components()) {
        // The transform and the rect transform never lay anything out; asking for their class costs a lookup.
        if (c == t || c == own.rect || !c->Enabled() || c->IsDestroying())
            continue;
        if (LayoutController* controller = AsLayoutController(c)) {
            if (own.rect != nullptr)
                controller->ApplyLayoutWithin(own.area);
            else
                controller->ApplyLayout();
            laidOut = true;
        }
    }
    if (t->ChildCount() == 0)
        return;
    // A controller may have sized this element too.
    if (laidOut && own.rect != nullptr)
        own.area = own.rect->RectWithin(parent);
    for (int i = 0; i < t->ChildCount(); ++i)
        LayoutNode(t->GetChild(i), own);
}

// Groups fold top-down here; CanvasGroup::Resolve walks bottom-up to the same result.
CanvasGroup::State FoldGroups(const GameObject& go, CanvasGroup::State state) {
    bool ignoreAbove = false;
    for (Component* c : go.Components()) {
        auto* group = GameObject::As<CanvasGroup>(c);
        if (group != nullptr && group->Enabled() && !group->IsDestroying() && group->IgnoreParentGroups())
            ignoreAbove = true;
    }
    if (ignoreAbove)
        state = CanvasGroup::State{};
    for (Component* c : go.Components()) {
        auto* group = GameObject::As<CanvasGroup>(c);
        if (group != nullptr && !group->IsDestroying())
            group->FoldInto(state);
    }
    return state;
}

// The smallest screen rectangle holding a mapped local rectangle.
ScreenRect Bounds(const ScreenMapping& m, const RectTransform::LocalRect& r) {
    const Vector2 corners[4] = {m.Map(r.Min()), m.Map(Vector2(r.x, r.y + r.height)), m.Map(r.Max()),
                                m.Map(Vector2(r.x + r.width, r.y))};
    Vector2 lo = corners[0];
    Vector2 hi = corners[0];
    for (const Vector2& c : corners) {
        lo = Vector2::Min(lo, c);
        hi = Vector2::Max(hi, c);
    }
    return ScreenRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    float x0 = Mathf::Max(a.x, b.x);
    float y0 = Mathf::Max(a.y, b.y);
    float x1 = Mathf::Min(a.x + a.width, b.x + b.width);
    float y1 = Mathf::Min(a.y + a.height, b.y + b.height);
    return ScreenRect{x0, y0, Mathf::Max(0.0f, x1 - x0), Mathf::Max(0.0f, y1 - y0)};
}

bool SameClip(const UiFrame::Element& e, bool clipped, const ScreenRect& clip) {
    return e.clipped == clipped && (!clipped || (e.clip.x == clip.x && e.clip.y == clip.y &&
                                                 e.clip.width == clip.width && e.clip.height == clip.height));
}

struct Clip {
    bool active = false;
    ScreenRect rect;
};

void CollectNode(const Canvas& canvas, Transform* t, CanvasGroup::State groups, Clip clip) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveSelf())
        return;
    groups = FoldGroups(*go, groups);
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt != nullptr) {
        UiFrame::Element element;
        element.mapping = canvas.MappingOf(*t);
        element.rect = rt->Rect();
        element.groups = groups;
        element.clipped = clip.active;
        element.clip = clip.rect;
        for (Component* c : go->Components()) {
            auto* graphic = dynamic_cast<Graphic*>(c);
            if (graphic == nullptr || !graphic->Enabled() || graphic->IsDestroying())
                continue;
            element.graphic = graphic;
            State().elements.push_back(element);
        }
        // The mask's own graphics are not clipped by it; what lies below is.
        if (RectMask* mask = go->GetComponent<RectMask>(); mask != nullptr && mask->Enabled()) {
            ScreenRect bounds = element.mapping.visible ? Bounds(element.mapping, element.rect) : ScreenRect{};
            clip.rect = clip.active ? Intersect(clip.rect, bounds) : bounds;
            clip.active = true;
        }
    }
    for (int i = 0; i < t->ChildCount(); ++i)
        CollectNode(canvas, t->GetChild(i), groups, clip);
}

void CollectCanvas(const Canvas& canvas) {
    Transform* root = canvas.GetTransform();
    Camera* camera = canvas.GetRenderMode() == RenderMode::WorldSpace ? Camera::Main() : nullptr;
    if (camera == nullptr) {
        CollectNode(canvas, root, CanvasGroup::State{}, Clip{});
        return;
    }
    // The root alone first, then its children from far to near; each child is one billboard.
    GameObject* go = root->GetGameObject();
    CanvasGroup::State groups = FoldGroups(*go, CanvasGroup::State{});
    if (RectTransform* rt = go->GetComponent<RectTransform>()) {
        UiFrame::Element element;
        element.mapping = canvas.MappingOf(*root);
        element.rect = rt->Rect();
        element.groups = groups;
        for (Component* c : go->Components()) {
            if (auto* graphic = dynamic_cast<Graphic*>(c); graphic != nullptr && graphic->Enabled()) {
                element.graphic = graphic;
                State().elements.push_back(element);
            }
        }
    }
    auto& byDepth = State().byDepth;
    byDepth.clear();
    for (int i = 0; i < root->ChildCount(); ++i) {
        Transform* child = root->GetChild(i);
        byDepth.emplace_back(camera->WorldToScreenPoint(child->Position()).z, child);
    }
    InsertionSort(byDepth, [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, child] : byDepth)
        CollectNode(canvas, child, groups, Clip{});
}

void CollectAll() {
    FrameState& s = State();
    s.elements.clear();
    s.stale = false;
    for (Canvas* c : s.sorted)
        CollectCanvas(*c);
}

// Headless passes skip the collection; the first hit test after one lays out and collects what is there now,
// which is what the pass would have placed, as nothing runs between the end of a frame and its input.
void EnsureCollected() {
    if (!State().stale)
        return;
    UiFrame::Layout();
    CollectAll();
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
        State().stale = false;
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
    for (Canvas* c : State().sorted) {
        if (RectTransform* rt = c->GetComponent<RectTransform>())
            LayoutNode(c->GetTransform(), rt->Parent());
        else
            LayoutNode(c->GetTransform(), RectTransform::ParentPlane{});
    }
}

void UiFrame::Render() {
    Layout();
    FrameState& s = State();
    if (!Draw2D::Drawing()) {
        s.elements.clear();
        s.stale = true;
        return;
    }
    CollectAll();
    bool clipped = false;
    ScreenRect clip;
    for (const Element& e : s.elements) {
        Graphic* g = e.graphic.Get();
        if (g == nullptr || !e.mapping.visible || e.groups.alpha <= 0.0f)
            continue;
        if (!SameClip(e, clipped, clip)) {
            if (clipped)
                Draw2D::PopClip();
            if (e.clipped)
                Draw2D::PushClip(e.clip);
            clipped = e.clipped;
            clip = e.clip;
        }
        g->Draw(e.mapping, e.rect, e.groups.alpha);
    }
    if (clipped)
        Draw2D::PopClip();
}

const std::vector<UiFrame::Element>& UiFrame::Elements() {
    EnsureCollected();
    return State().elements;
}

bool UiFrame::Hits(const Element& element, Vector2 screenPoint) {
    Graphic* g = element.graphic.Get();
    // The object may have been hidden since the pass; it stops taking pointers at once.
    if (g == nullptr || !g->IsActiveAndEnabled() || !g->RaycastTarget() || !element.groups.blocksRaycasts ||
        !element.mapping.visible)
        return false;
    if (element.clipped && !element.clip.Contains(screenPoint))
        return false;
    Vector2 local;
    if (!element.mapping.Unmap(screenPoint, local))
        return false;
    const RectTransform::LocalRect& r = element.rect;
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

GameObject* UiFrame::Raycast(Vector2 screenPoint) {
    EnsureCollected();
    const auto& elements = State().elements;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (Hits(*it, screenPoint))
            return it->graphic->GetGameObject();
    }
    return nullptr;
}

void UiFrame::RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out) {
    EnsureCollected();
    const auto& elements = State().elements;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (Hits(*it, screenPoint))
            out.push_back(it->graphic->GetGameObject());
    }
}

}  // namespace engine
