#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

/// Routes touches to the UI and answers whether a pointer is over it.
///
/// The live event system that was enabled first is the current one; a scene without one has no UI
/// interaction (but still draws its canvases). Every frame, right after the input is sampled, the current
/// event system reads every touch (the primary contact is touch 0, so the desktop mouse and the autoplay bot
/// come through the same way) and sends presses, drags and releases to the pointer handlers under them (see
/// PointerHandler). Hit tests use what the last UI pass drew, topmost first: overlay canvases before
/// world-space ones, higher sorting orders first, and later-drawn elements before earlier ones; only live
/// graphics with raycastTarget under canvas groups that block raycasts take pointers.
///
/// Handlers run inside the input-sampling phase, before any physics-step or frame hook of that frame.
class EventSystem final : public Component {
    ENGINE_TYPE(EventSystem, Component)
public:
    /// The current event system, or null.
    static EventSystem* Current();

    /// True when the primary pointer (the mouse position, which follows the first touch) is over a graphic
    /// that takes pointers.
    bool IsPointerOverGameObject() const;
    /// True when the touch with finger id `pointerId` exists this frame and is over a graphic that takes
    /// pointers.
    bool IsPointerOverGameObject(int pointerId) const;
    /// The object of the topmost graphic that takes pointers at a screen point, or null.
    GameObject* Raycast(Vector2 screenPoint) const;
    /// Appends the objects of every graphic that takes pointers at a screen point, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out) const;
    /// The object a pointer went down on (its press or drag handler's object), or null.
    GameObject* PressedObject(int pointerId) const;

    /// How far (pixels) a pointer moves from where it went down before it counts as a drag.
    float DragThreshold() const { return dragThreshold; }
    /// Sets the drag threshold (negative reads as 0).
    void SetDragThreshold(float pixels) { dragThreshold = pixels > 0.0f ? pixels : 0.0f; }

    /// Reads this frame's touches and sends the pointer events (the input-sampling step calls this).
    static void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        bool active = false;
        bool seen = false;
        bool dragging = false;
        PointerEventData data;
        Ref<Component> press;
        Ref<Component> click;
        Ref<Component> drag;
    };

    void ProcessTouches();
    Pointer* Find(int pointerId);
    Pointer* Acquire(int pointerId);
    void Press(Pointer& p, Vector2 position);
    void Move(Pointer& p, Vector2 position);
    void Release(Pointer& p, Vector2 position, bool cancelled);
    void ReleaseAll();

    float dragThreshold = 10.0f;
    Pointer pointers[Input::kMaxTouches];
};

}  // namespace engine
