#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMapping.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

/// The UI pass of a frame: lays out every root canvas, draws it through Draw2D and keeps what it placed, in
/// drawing order, for hit testing until the next pass.
///
/// It runs in the Render phase of every frame (installed when the first canvas or event system is enabled),
/// also in headless runs, where nothing is drawn and the elements are collected only when a hit test asks for
/// them. Hit tests therefore see the UI as the player last saw it: an element shown during this frame's hooks
/// can be touched from the next frame on.
class UiFrame {
public:
    /// One graphic as the last pass placed it.
    struct Element {
        /// The graphic (null once destroyed).
        Ref<Graphic> graphic;
        /// Its local plane on the screen.
        ScreenMapping mapping;
        /// Its rectangle in the local plane.
        RectTransform::LocalRect rect;
        /// What the canvas groups above it add up to.
        CanvasGroup::State groups;
        /// True when a rect mask above it limits it to `clip`.
        bool clipped = false;
        /// The screen rectangle it is drawn and hit in (when clipped).
        ScreenRect clip;
    };

    /// Registers the pass with the frame loop (once per process; later calls do nothing).
    static void Install();
    /// Adds an enabled canvas; canvases keep the order they were added in among equal sorting orders.
    static void AddCanvas(Canvas* canvas);
    /// Removes a canvas that is no longer enabled.
    static void RemoveCanvas(Canvas* canvas);

    /// Syncs every rect transform and applies every layout controller, top-down, on every root canvas.
    static void Layout();
    /// Lays out, collects the elements and draws them (the Render phase step).
    static void Render();

    /// The elements of the last pass, back to front.
    static const std::vector<Element>& Elements();
    /// True when `element` takes pointers at `screenPoint` (a live raycast target under groups that block).
    static bool Hits(const Element& element, Vector2 screenPoint);
    /// The object of the topmost graphic that takes pointers at `screenPoint`, or null.
    static GameObject* Raycast(Vector2 screenPoint);
    /// Appends the objects of every graphic that takes pointers at `screenPoint`, topmost first.
    static void RaycastAll(Vector2 screenPoint, std::vector<GameObject*>& out);
};

}  // namespace engine
