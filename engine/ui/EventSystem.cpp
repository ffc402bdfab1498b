/*
 * Turns the frame's touches into press, drag, release and click calls on the handlers found under
 * them. Process runs in the input-sampling phase and lets the current system go through its
 * touches; a touch holds one pointer slot from its beginning to its release. Press picks the
 * press, click and drag handlers with hit tests, and Move and Release work from those stored
 * references. Lifting, cancelling, vanishing and disabling all end in Release, so a started drag
 * is ended as long as its handler still lives.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiFrame.h"

namespace engine {

ENGINE_REGISTER(EventSystem, "engine.ui") {
    Field("dragThreshold", &EventSystem::dragThreshold);
}

namespace {

// Right after Input samples the frame (order 0 of the same phase).
constexpr int kProcessOrder = 100;

struct Registry {
    std::vector<Ref<EventSystem>> systems;  // in the order they were enabled
    bool installed = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void Install() {
    Registry& r = TheRegistry();
    if (r.installed)
        return;
    // The flag outlives a reset, which empties only the list, so the hooks are registered once
    // however many systems are enabled.
    r.installed = true;
    Systems::Register(SystemPhase::InputSample, kProcessOrder, [] { EventSystem::Process(); });
    Systems::RegisterReset([] { TheRegistry().systems.clear(); });
}

// The nearest live component on `object` or above it that takes events of kind `bit`.
Component* FindHandler(GameObject* object, unsigned bit) {
    // Climbing from the hit object lets a press on a label reach the button that holds it. A
    // handler without the wanted bit is passed over, so press, click and drag can go to different
    // components.
    for (Transform* t = object != nullptr ? object->GetTransform() : nullptr; t != nullptr; t = t->Parent()) {
        for (Component* c : t->GetGameObject()->Components()) {
            if (!c->IsActiveAndEnabled() || c->IsDestroying())
                continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c); h != nullptr && (h->HandledPointerEvents() & bit) != 0)
                return c;
        }
    }
    return nullptr;
}

// A handler may be destroyed between two events, so stored references are checked here before each
// call. Being disabled is not checked: a component disabled while it is pressed still gets its
// OnPointerUp.
PointerHandler* AsHandler(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c != nullptr && !c->IsDestroying() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
    for (const Ref<EventSystem>& ref : TheRegistry().systems) {
        if (EventSystem* es = ref.Get(); es != nullptr && es->IsActiveAndEnabled())
            return es;
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    Install();
    UiFrame::Install();
    TheRegistry().systems.push_back(this);
}

void EventSystem::OnDisable() {
    // Held handlers get their closing events while this system is still listed. The erase after it
    // also drops references whose system is gone.
    ReleaseAll();
    std::erase_if(TheRegistry().systems, [this](const Ref<EventSystem>& r) { return r.Get() == this || !r; });
}

void EventSystem::Process() {
    if (EventSystem* es = Current())
        es->ProcessTouches();
}

GameObject* EventSystem::Raycast(Vector2 screenPoint) const {
    return UiFrame::Raycast(screenPoint);
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out) const {
    UiFrame::RaycastAll(screenPoint, out);
}

bool EventSystem::IsPointerOverGameObject() const {
    Vector3 p = Input::MousePosition();
    return UiFrame::Raycast(Vector2(p.x, p.y)) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == pointerId)
            return UiFrame::Raycast(t.position) != nullptr;
    }
    return false;
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    for (const Pointer& p : pointers) {
        if (!p.active || p.data.pointerId != pointerId)
            continue;
        if (Component* c = p.press.Get())
            return c->GetGameObject();
        // The press reference is cleared when another component's drag takes over, so from then on
        // the drag handler gives the answer.
        if (Component* c = p.drag.Get())
            return c->GetGameObject();
    }
    return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (Pointer& p : pointers) {
        if (p.active && p.data.pointerId == pointerId)
            return &p;
    }
    return nullptr;
}

EventSystem::Pointer* EventSystem::Acquire(int pointerId) {
    for (Pointer& p : pointers) {
        if (!p.active) {
            p = Pointer{};
            p.active = true;
            p.data.pointerId = pointerId;
            return &p;
        }
    }
    // With every slot taken the touch is ignored to its end, since its later phases find no
    // pointer under its id.
    return nullptr;
}

void EventSystem::ProcessTouches() {
    // Marks left from the last frame are cleared, so that the sweep at the end can tell which
    // pointers had no touch in this one.
    for (Pointer& p : pointers)
        p.seen = false;
    const int count = Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        Touch t = Input::GetTouch(i);
        Pointer* p = Find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                // A finger id that is still held here began again: the old press was lost on the way.
                if (p != nullptr)
                    Release(*p, p->data.position, true);
                p = Acquire(t.fingerId);
                if (p != nullptr)
                    Press(*p, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p != nullptr && !t.position.Equals(p->data.position))
                    Move(*p, t.position);
                break;
            case TouchPhase::Ended:
                if (p != nullptr)
                    Release(*p, t.position, false);
                break;
            case TouchPhase::Canceled:
                if (p != nullptr)
                    Release(*p, t.position, true);
                break;
        }
        // This also marks a pointer acquired just above; without it the sweep below would cancel a
        // press in the very frame it began.
        if (p != nullptr)
            p->seen = true;
    }
    // A pointer whose touch vanished without an end is let go as cancelled.
    for (Pointer& p : pointers) {
        if (p.active && !p.seen)
            Release(p, p.data.position, true);
    }
}

void EventSystem::Press(Pointer& p, Vector2 position) {
    p.data.position = position;
    p.data.pressPosition = position;
    p.data.delta = Vector2();
    p.data.deltaTime = 0.0f;
    p.data.dragging = false;
    GameObject* hit = UiFrame::Raycast(position);
    p.press = FindHandler(hit, PointerHandler::kPointerDown);
    p.click = FindHandler(hit, PointerHandler::kPointerClick);
    p.drag = FindHandler(hit, PointerHandler::kDrag);
    if (PointerHandler* h = AsHandler(p.press))
        h->OnPointerDown(p.data);
    // A handler with kDragAtOnce starts its drag without any movement. Move then skips the
    // threshold step, so the press and click handlers are kept during such a drag.
    if (PointerHandler* h = AsHandler(p.drag);
        h != nullptr && (h->HandledPointerEvents() & PointerHandler::kDragAtOnce)) {
        p.dragging = true;
        p.data.dragging = true;
        h->OnBeginDrag(p.data);
    }
}

void EventSystem::Move(Pointer& p, Vector2 position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    p.data.deltaTime = Time::UnscaledDeltaTime();
    PointerHandler* drag = AsHandler(p.drag);
    if (drag == nullptr)
        return;
    // The distance counts from the press position, not from the last one, so slow movement adds
    // up. With a threshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10
    // away.
    if (!p.dragging && Vector2::Distance(position, p.data.pressPosition) >= dragThreshold) {
        p.dragging = true;
        p.data.dragging = true;
        // The drag takes the pointer over: a button under the finger lets go and will not click.
        if (p.press.Get() != p.drag.Get()) {
            if (PointerHandler* press = AsHandler(p.press))
                press->OnPointerUp(p.data);
            p.press = nullptr;
        }
        if (p.click.Get() != p.drag.Get())
            p.click = nullptr;
        drag->OnBeginDrag(p.data);
    }
    if (p.dragging) {
        // The handler is looked up again because OnBeginDrag may have destroyed it or released
        // this pointer.
        if (PointerHandler* h = AsHandler(p.drag))
            h->OnDrag(p.data);
    }
}

void EventSystem::Release(Pointer& p, Vector2 position, bool cancelled) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    p.data.deltaTime = Time::UnscaledDeltaTime();
    // Take the handlers out first: a handler may disable this event system or destroy things.
    Ref<Component> press = p.press;
    Ref<Component> click = p.click;
    Ref<Component> drag = p.drag;
    bool dragging = p.dragging;
    PointerEventData data = p.data;
    // The slot is inactive before any handler runs, so a ReleaseAll set off by one of them skips
    // it and no event is sent twice.
    p = Pointer{};
    if (PointerHandler* h = AsHandler(press))
        h->OnPointerUp(data);
    if (!cancelled && click.Get() != nullptr) {
        // A new hit test must lead to the same click handler as the press did; lifting the finger
        // elsewhere sends no click.
        Component* under = FindHandler(UiFrame::Raycast(position), PointerHandler::kPointerClick);
        if (under == click.Get()) {
            if (PointerHandler* h = AsHandler(click))
                h->OnPointerClick(data);
        }
    }
    if (dragging) {
        if (PointerHandler* h = AsHandler(drag))
            h->OnEndDrag(data);
    }
}

void EventSystem::ReleaseAll() {
    for (Pointer& p : pointers) {
        if (p.active)
            Release(p, p.data.position, true);
    }
}

}  // namespace engine
