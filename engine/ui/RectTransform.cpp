/*
 * Computes an element's rectangle from its parent's and keeps the anchored position and the
 * Transform's local position in agreement. Rect asks Parent, which asks the parent's Rect, until
 * an overlay root canvas or an element without a rect parent ends the climb. A sync has two steps
 * in a fixed order: adopt a move made through the Transform, then write the anchored position out
 * and remember what was written, so that the next sync can spot an outside move. The `In` and
 * `Within` variants take a parent plane already computed.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER(RectTransform, "engine.ui") {
    Field("anchorMin", &RectTransform::anchorMin);
    Field("anchorMax", &RectTransform::anchorMax);
    Field("pivot", &RectTransform::pivot);
    Field("anchoredPosition", &RectTransform::anchoredPosition);
    Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::Of(GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>())
        return rt;
    return object.AddComponent<RectTransform>();
}

void RectTransform::OnCreate() {
    SyncWithTransform();
}

// Looks at the direct parent only: a plain object in between cuts the element off from rect
// transforms higher up.
RectTransform* RectTransform::ParentRect() const {
    Transform* parent = GetTransform()->Parent();
    return parent != nullptr ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = GetTransform(); t != nullptr; t = t->Parent()) {
        // Overwrites `found` on the way up, so the last canvas met, the outermost, wins over
        // nested ones.
        if (Canvas* c = t->GetGameObject()->GetComponent<Canvas>())
            found = c;
    }
    return found;
}

RectTransform::ParentPlane RectTransform::Parent() const {
    ParentPlane parent;
    parent.rect = ParentRect();
    if (parent.rect != nullptr)
        parent.area = parent.rect->Rect();
    return parent;
}

// RectWithin makes the same canvas test; making it here first spares an overlay root canvas the
// call to Parent(), whose result it would not use.
RectTransform::LocalRect RectTransform::Rect() const {
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas != nullptr && canvas->IsRootCanvas() && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
        return RectOfSize(canvas->CanvasSize());
    return RectWithin(Parent());
}

RectTransform::LocalRect RectTransform::RectWithin(const ParentPlane& parent) const {
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas != nullptr && canvas->IsRootCanvas() && canvas->GetRenderMode() == RenderMode::ScreenSpaceOverlay)
        return RectOfSize(canvas->CanvasSize());
    // Without a parent rectangle the size delta is the whole size. Under a parent 800 wide,
    // anchors 0 and 1 with a delta of -20 give 800 * 1 - 20 = 780.
    const Vector2 parentSize = parent.rect != nullptr ? parent.area.Size() : Vector2();
    return RectOfSize(parentSize * (anchorMax - anchorMin) + sizeDelta);
}

// Puts the pivot at the origin: a width of 100 with pivot.x 0.25 runs from -25 to 75.
RectTransform::LocalRect RectTransform::RectOfSize(Vector2 size) const {
    return LocalRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    return AnchorReferenceIn(Parent());
}

Vector2 RectTransform::AnchorReferenceIn(const ParentPlane& parent) const {
    if (parent.rect == nullptr)
        return {};
    const LocalRect& pr = parent.area;
    // For a parent running from x -400 to 400, anchors 0 and 1 give low -400 and high 400; pivot
    // 0.5 then refers to 0, pivot 0 to the left edge. With equal anchors low and high coincide and
    // the pivot has no effect.
    Vector2 low = pr.Min() + pr.Size() * anchorMin;
    Vector2 high = pr.Min() + pr.Size() * anchorMax;
    return low + (high - low) * pivot;
}

bool RectTransform::PlacedByAnchors() const {
    return ParentRect() != nullptr;
}

// False before the first write, so the stored anchored position wins over whatever the Transform
// held. A new parent counts as a move even at the same local position, because the anchors then
// refer to another rectangle. A change of z alone does not count.
bool RectTransform::TransformMoved() const {
    if (!synced)
        return false;
    const Transform* t = GetTransform();
    Vector3 local = t->LocalPosition();
    return local.x != syncedLocal.x || local.y != syncedLocal.y || t->Parent() != syncedParent;
}

void RectTransform::AdoptTransformMove() {
    if (TransformMoved())
        AdoptTransformMoveIn(Parent());
}

// Solves the placement backwards: local position minus reference point. The remembered values stay
// as they were, so the move counts as pending until WriteTransformIn runs.
void RectTransform::AdoptTransformMoveIn(const ParentPlane& parent) {
    if (parent.rect == nullptr || !TransformMoved())
        return;
    Vector3 local = GetTransform()->LocalPosition();
    anchoredPosition = Vector2(local.x, local.y) - AnchorReferenceIn(parent);
}

void RectTransform::WriteTransform() {
    WriteTransformIn(Parent());
}

void RectTransform::WriteTransformIn(const ParentPlane& parent) {
    if (parent.rect == nullptr)
        return;
    Transform* t = GetTransform();
    Vector2 wanted = AnchorReferenceIn(parent) + anchoredPosition;
    Vector3 local = t->LocalPosition();
    if (local.x != wanted.x || local.y != wanted.y)
        t->SetLocalPosition(Vector3(wanted.x, wanted.y, local.z));
    syncedLocal = wanted;
    syncedParent = t->Parent();
    synced = true;
}

void RectTransform::SyncWithTransform() {
    const ParentPlane parent = Parent();
    AdoptTransformMoveIn(parent);
    WriteTransformIn(parent);
}

RectTransform::LocalRect RectTransform::SyncWithin(const ParentPlane& parent) {
    AdoptTransformMoveIn(parent);
    WriteTransformIn(parent);
    return RectWithin(parent);
}

void RectTransform::SyncChain() const {
    (void)SyncChainRect();
}

// Walks to the top first (a parent's position never depends on its children), then syncs down with each
// parent's plane in hand, so no element walks up to its canvas again: the plane handed down is what Parent()
// would find, as an element's rectangle does not depend on the sync (only its anchored position does).
RectTransform::LocalRect RectTransform::SyncChainRect() const {
    // At most 64 levels are collected, this element included. The topmost one takes its plane from
    // Parent(), which also serves a chain cut short.
    constexpr int kMostDepth = 64;
    Transform* chain[kMostDepth];
    int depth = 0;
    for (Transform* t = GetTransform(); t != nullptr && depth < kMostDepth; t = t->Parent())
        chain[depth++] = t;
    RectTransform* top = chain[depth - 1]->GetGameObject()->GetComponent<RectTransform>();
    ParentPlane plane = top != nullptr ? top->Parent() : ParentPlane{};
    LocalRect own;
    for (int i = depth - 1; i >= 0; --i) {
        RectTransform* rt = chain[i]->GetGameObject()->GetComponent<RectTransform>();
        if (rt == nullptr) {
            // An object without a rect transform breaks the chain: its children must get a null
            // parent, as ParentRect() would report.
            plane = ParentPlane{};
            continue;
        }
        own = rt->SyncWithin(plane);
        plane.rect = rt;
        plane.area = own;
    }
    return own;
}

Vector2 RectTransform::AnchoredPosition() const {
    // Reports a pending Transform move without storing it; the next sync adopts it.
    if (PlacedByAnchors() && TransformMoved()) {
        Vector3 local = GetTransform()->LocalPosition();
        return Vector2(local.x, local.y) - AnchorReference();
    }
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    AdoptTransformMove();
    anchoredPosition = value;
    WriteTransform();
}

// Adopting comes before the change because a pending move must be measured from the old anchors'
// reference point; measured from the new one, the anchored position would come out shifted.
// SetAnchors and SetPivot depend on the same order.
void RectTransform::SetAnchorMin(Vector2 value) {
    AdoptTransformMove();
    anchorMin = value;
    WriteTransform();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    AdoptTransformMove();
    anchorMax = value;
    WriteTransform();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    AdoptTransformMove();
    anchorMin = min;
    anchorMax = max;
    WriteTransform();
}

void RectTransform::SetPivot(Vector2 value) {
    AdoptTransformMove();
    pivot = value;
    WriteTransform();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    AdoptTransformMove();
    sizeDelta = value;
    WriteTransform();
}

// Inverts RectWithin: to be 300 wide in an 800-wide parent with anchors 0 and 1, the delta becomes
// 300 - 800 = -500. Only the delta is kept, so with such anchors a later parent resize changes the
// size again.
void RectTransform::SetSize(Vector2 size) {
    Vector2 parentSize;
    if (RectTransform* parent = ParentRect())
        parentSize = parent->Rect().Size();
    SetSizeDelta(size - parentSize * (anchorMax - anchorMin));
}

void RectTransform::GetLocalCorners(Vector3 outCorners[4]) const {
    LocalRect r = Rect();
    outCorners[0] = Vector3(r.x, r.y, 0.0f);
    outCorners[1] = Vector3(r.x, r.y + r.height, 0.0f);
    outCorners[2] = Vector3(r.x + r.width, r.y + r.height, 0.0f);
    outCorners[3] = Vector3(r.x + r.width, r.y, 0.0f);
}

void RectTransform::GetWorldCorners(Vector3 outCorners[4]) const {
    // The chain is synced first because TransformPoint relies on the Transforms, which can lag
    // behind a parent's new size.
    const LocalRect r = SyncChainRect();
    outCorners[0] = Vector3(r.x, r.y, 0.0f);
    outCorners[1] = Vector3(r.x, r.y + r.height, 0.0f);
    outCorners[2] = Vector3(r.x + r.width, r.y + r.height, 0.0f);
    outCorners[3] = Vector3(r.x + r.width, r.y, 0.0f);
    const Transform* t = GetTransform();
    for (int i = 0; i < 4; ++i)
        outCorners[i] = t->TransformPoint(outCorners[i]);
}

ScreenMapping RectTransform::GetScreenMapping() const {
    Canvas* canvas = RootCanvas();
    if (canvas == nullptr) {
        ScreenMapping none;
        none.visible = false;
        return none;
    }
    return canvas->MappingOf(*GetTransform());
}

ScreenMapping RectTransform::ScreenCorners(Vector2 outCorners[4]) const {
    const LocalRect r = SyncChainRect();
    const ScreenMapping m = GetScreenMapping();
    outCorners[0] = m.Map(r.Min());
    outCorners[1] = m.Map(Vector2(r.x, r.y + r.height));
    outCorners[2] = m.Map(r.Max());
    outCorners[3] = m.Map(Vector2(r.x + r.width, r.y));
    return m;
}

void RectTransform::GetScreenCorners(Vector2 outCorners[4]) const {
    (void)ScreenCorners(outCorners);
}

ScreenRect RectTransform::ScreenRectangle() const {
    Vector2 c[4];
    // The corners' own mapping tells whether it can be seen: nothing moves between the two.
    if (!ScreenCorners(c).visible)
        return {};
    Vector2 lo = c[0];
    Vector2 hi = c[0];
    // On a turned element any corner can be the extreme one, so all four are compared.
    for (int i = 1; i < 4; ++i) {
        lo = Vector2::Min(lo, c[i]);
        hi = Vector2::Max(hi, c[i]);
    }
    return ScreenRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& outLocal) const {
    SyncChain();
    ScreenMapping m = GetScreenMapping();
    return m.visible && m.Unmap(screenPoint, outLocal);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screenPoint, local))
        return false;
    LocalRect r = Rect();
    // A hair of tolerance keeps points on the edge inside after the round trip through the screen map.
    constexpr float kEdge = 1e-3f;
    return local.x >= r.x - kEdge && local.x <= r.x + r.width + kEdge && local.y >= r.y - kEdge &&
           local.y <= r.y + r.height + kEdge;
}

}  // namespace engine
