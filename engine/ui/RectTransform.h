#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Draw2D.h"
#include "engine/scene/Component.h"
#include "engine/ui/ScreenMapping.h"

namespace engine {

class Canvas;
class GameObject;

/// The rectangle of a UI element, laid out inside its parent's rectangle.
///
/// It sits beside the object's Transform (which stays the first component and keeps the hierarchy and the
/// world pose). The anchors pick a point or an area of the parent's rectangle as fractions of its size; the
/// size delta is what the element adds to the anchored area; the pivot (fractions of the element's own
/// size) is the point that the anchored position places and that the Transform's local position holds.
///
/// The Transform and the anchored position are kept in step: setting the anchored position (or anchors,
/// size, pivot) moves the Transform at once, and moving the Transform directly (a local or world position
/// set by game code) becomes the new anchored position at the next sync. The UI pass syncs every element
/// top-down each frame, so a parent's new size reaches its children before anything is drawn. An element
/// whose parent has no rect transform (a root canvas, or a loose object) is placed by its Transform alone.
class RectTransform final : public Component {
    ENGINE_TYPE(RectTransform, Component)
public:
    /// A rectangle in the element's local plane, in canvas units, with the pivot at the origin.
    struct LocalRect {
        /// Left edge.
        float x = 0;
        /// Bottom edge.
        float y = 0;
        /// Width.
        float width = 0;
        /// Height.
        float height = 0;

        /// Bottom-left corner.
        Vector2 Min() const { return {x, y}; }
        /// Top-right corner.
        Vector2 Max() const { return {x + width, y + height}; }
        /// Width and height.
        Vector2 Size() const { return {width, height}; }
        /// Middle point.
        Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    };

    /// The lower-left anchor, as fractions of the parent's rectangle.
    Vector2 AnchorMin() const { return anchorMin; }
    /// Sets the lower-left anchor.
    void SetAnchorMin(Vector2 value);
    /// The upper-right anchor, as fractions of the parent's rectangle.
    Vector2 AnchorMax() const { return anchorMax; }
    /// Sets the upper-right anchor.
    void SetAnchorMax(Vector2 value);
    /// Sets both anchors at once.
    void SetAnchors(Vector2 min, Vector2 max);
    /// The pivot, as fractions of the element's own rectangle.
    Vector2 Pivot() const { return pivot; }
    /// Sets the pivot; the anchored position (and so the pivot's place) stays, the rectangle moves around it.
    void SetPivot(Vector2 value);
    /// The pivot's offset from the anchors' reference point, in canvas units (includes transform moves).
    Vector2 AnchoredPosition() const;
    /// Moves the element so that its pivot is `value` away from the anchors' reference point.
    void SetAnchoredPosition(Vector2 value);
    /// What the element's size adds to the size of the anchored area.
    Vector2 SizeDelta() const { return sizeDelta; }
    /// Sets the size delta.
    void SetSizeDelta(Vector2 value);
    /// Gives the rectangle this size under the current anchors (sets the size delta).
    void SetSize(Vector2 size);

    /// The rectangle in the element's local plane (pivot at the origin).
    LocalRect Rect() const;
    /// The rectangle's corners in local space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 outCorners[4]) const;
    /// The corners in world space through the Transform hierarchy, in the same order.
    void GetWorldCorners(Vector3 outCorners[4]) const;
    /// The corners in screen pixels (origin bottom-left), in the same order; syncs the chain above first.
    void GetScreenCorners(Vector2 outCorners[4]) const;
    /// The smallest screen rectangle holding the element; empty when it cannot be seen.
    ScreenRect ScreenRectangle() const;
    /// True when a screen point lies on the element (its possibly turned quad, edges included).
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// The local point under a screen point; false when the element cannot be seen or has no area.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& outLocal) const;
    /// How the element's local plane maps to the screen now (see Canvas::MappingOf).
    ScreenMapping GetScreenMapping() const;

    /// The rect transform of the parent object, or null.
    RectTransform* ParentRect() const;
    /// The outermost canvas above or on this element, or null when it is not under a canvas.
    Canvas* RootCanvas() const;

    /// The parent's rect transform (null when the parent has none) and its rectangle.
    struct ParentPlane {
        RectTransform* rect = nullptr;
        LocalRect area;
    };
    /// The parent plane as it is now (walks up the hierarchy for the parent's rectangle).
    ParentPlane Parent() const;

    /// Adopts a move made through the Transform, then writes the anchored position back into the Transform's
    /// local position (z is left alone).
    void SyncWithTransform();
    /// SyncWithTransform and Rect in one, given the parent plane already up to date: the UI pass walks the
    /// tree top-down with it, so no element walks up to its canvas again.
    LocalRect SyncWithin(const ParentPlane& parent);
    /// The rectangle, given the parent plane already up to date.
    LocalRect RectWithin(const ParentPlane& parent) const;
    /// Syncs every rect transform from the outermost one down to this one.
    void SyncChain() const;

    /// The object's rect transform, added when it has none.
    static RectTransform* Of(GameObject& object);

protected:
    void OnCreate() override;

private:
    LocalRect RectOfSize(Vector2 size) const;
    /// GetScreenCorners, returning the mapping the corners went through.
    ScreenMapping ScreenCorners(Vector2 outCorners[4]) const;
    /// SyncChain, returning this element's rectangle.
    LocalRect SyncChainRect() const;
    Vector2 AnchorReference() const;
    Vector2 AnchorReferenceIn(const ParentPlane& parent) const;
    bool TransformMoved() const;
    void AdoptTransformMove();
    void AdoptTransformMoveIn(const ParentPlane& parent);
    void WriteTransform();
    void WriteTransformIn(const ParentPlane& parent);
    bool PlacedByAnchors() const;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // What the last sync wrote, to tell a move made through the Transform from our own.
    Vector2 syncedLocal;
    const void* syncedParent = nullptr;
    bool synced = false;
};

}  // namespace engine
