/*
 * Stores each pose in local terms and derives world values lazily. Setters write local fields and
 * call MarkMoved, which flags the whole subtree; getters go through UpdateWorld, which refreshes
 * the chain of parents before the object itself. World-space setters convert their argument into
 * the parent's frame and end in the local setters, so both routes invalidate alike. An object
 * without a parent is ordered by its scene's root list instead of a child list, which is why the
 * sibling and attach code branches on parent. SetParent ties these together: it saves the world
 * pose, relinks, restores the pose and then settles the active state.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntimeImpl.h"

namespace engine {

ENGINE_REGISTER(Transform, "engine.scene") {}

namespace {
// A zero divisor gives 0 rather than infinity or NaN, so a parent flattened on one axis cannot
// poison the local values computed from it.
float SafeDivide(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}
Vector3 DivideScale(const Vector3& v, const Vector3& s) {
    return Vector3(SafeDivide(v.x, s.x), SafeDivide(v.y, s.y), SafeDivide(v.z, s.z));
}
}  // namespace

// Recurses into children even if they are dirty already, because hasChanged and poseVersion must
// register every change, not just the first since the last read.
void Transform::MarkMoved() {
    worldDirty = true;
    hasChanged = true;
    ++poseVersion;
    for (Transform* child : children)
        child->MarkMoved();
}

// Const because it writes only the mutable caches. The early return relies on MarkMoved having
// flagged every descendant: a clean transform implies clean ancestors, so code that writes a local
// field directly must call MarkMoved afterwards.
void Transform::UpdateWorld() const {
    if (!worldDirty)
        return;
    if (parent != nullptr) {
        // The parent's cache must be current before its fields are read below.
        parent->UpdateWorld();
        worldRotation = parent->worldRotation * localRotation;
        worldScale = Vector3::Scale(parent->worldScale, localScale);
        // The local position is scaled, then rotated, then offset. With an unrotated parent at x =
        // 10 and scale 2, local x = 1 lands at world x = 12.
        worldPosition =
            parent->worldPosition + parent->worldRotation * Vector3::Scale(parent->worldScale, localPosition);
    } else {
        worldRotation = localRotation;
        worldScale = localScale;
        worldPosition = localPosition;
    }
    worldDirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition = p;
    MarkMoved();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalizing here keeps rounding errors from building up when rotations are composed again
    // and again.
    localRotation = Quaternion::Normalize(q);
    MarkMoved();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale = s;
    MarkMoved();
}

void Transform::SetLocalEulerAngles(const Vector3& e) {
    SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z));
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return worldPosition;
}

// Undoes UpdateWorld in reverse order: subtract the parent's position, unrotate, divide by its
// scale. With a parent at x = 10 and scale 2, world x = 12 becomes local x = 1. An axis on which
// the parent's scale is 0 gets local 0.
void Transform::SetPosition(const Vector3& p) {
    if (parent == nullptr) {
        SetLocalPosition(p);
        return;
    }
    parent->UpdateWorld();
    SetLocalPosition(
        DivideScale(Quaternion::Inverse(parent->worldRotation) * (p - parent->worldPosition), parent->worldScale));
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    if (parent == nullptr) {
        SetLocalRotation(q);
        return;
    }
    // World rotation is parent times local, so the parent's inverse goes on the left to isolate
    // the local part.
    SetLocalRotation(Quaternion::Inverse(parent->Rotation()) * q);
}

void Transform::SetEulerAngles(const Vector3& e) {
    SetRotation(Quaternion::Euler(e.x, e.y, e.z));
}

Vector3 Transform::LossyScale() const {
    UpdateWorld();
    return worldScale;
}

// Either order gives the same pose, since neither setter reads the other's value. Each one marks
// the subtree, so PoseVersion rises by two.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::Forward() const {
    return Rotation() * Vector3::Forward();
}
Vector3 Transform::Right() const {
    return Rotation() * Vector3::Right();
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3::Up();
}

void Transform::SetForward(const Vector3& forward) {
    SetRotation(Quaternion::LookRotation(forward, Vector3::Up()));
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // TransformDirection ignores scale, so a Self move covers the length of delta in world units
    // even on a scaled object.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& e, Space relativeTo) {
    Quaternion r = Quaternion::Euler(e.x, e.y, e.z);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as in the World
        // branch, about the world's axes.
        SetLocalRotation(localRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    const Quaternion r = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    // The parameter hides the cached member of the same name, so the object's own position has to
    // come from Position().
    Vector3 direction = worldPosition - Position();
    if (direction.SqrMagnitude() == 0.0f)
        return;  // looking at itself leaves the rotation as it is
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.Position(), worldUp);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    UpdateWorld();
    return worldPosition + worldRotation * Vector3::Scale(worldScale, p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    UpdateWorld();
    // The exact reverse of TransformPoint, except that an axis with world scale 0 has lost its
    // information and comes back as 0.
    return DivideScale(Quaternion::Inverse(worldRotation) * (p - worldPosition), worldScale);
}

Vector3 Transform::TransformDirection(const Vector3& d) const {
    return Rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(Rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    UpdateWorld();
    return worldRotation * Vector3::Scale(worldScale, v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    UpdateWorld();
    return DivideScale(Quaternion::Inverse(worldRotation) * v, worldScale);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent != nullptr)
        t = t->parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("child index " + std::to_string(index) + " is out of range", this);
        return nullptr;
    }
    return children[static_cast<std::size_t>(index)];
}

// Matches one path step per call and recurses with the remainder: "A/B/C" looks for a child "A",
// then searches it for "B/C". Only direct children are compared at each step. If several children
// share a name, a failed search below one moves on to the next.
Transform* Transform::Find(std::string_view path) const {
    std::string_view first = path;
    std::string_view rest;
    if (std::size_t slash = path.find('/'); slash != std::string_view::npos) {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (Transform* child : children) {
        if (child->GetGameObject()->Name() != first)
            continue;
        if (rest.empty())
            return child;
        if (Transform* deeper = child->Find(rest))
            return deeper;
    }
    return nullptr;
}

// The walk starts at this object, so a transform counts as a child of itself. SetParent depends on
// that to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent != nullptr) {
        auto it = std::find(parent->children.begin(), parent->children.end(), this);
        return static_cast<int>(it - parent->children.begin());
    }
    auto* data = SceneRuntime::Get().Internals().Find(GetGameObject()->GetScene().Handle());
    if (data == nullptr)
        return 0;
    auto it = std::find(data->roots.begin(), data->roots.end(), GetGameObject());
    return static_cast<int>(it - data->roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* siblings = parent != nullptr ? &parent->children : nullptr;
    if (siblings == nullptr) {
        auto* data = SceneRuntime::Get().Internals().Find(GetGameObject()->GetScene().Handle());
        if (data == nullptr)
            return;
        auto& roots = data->roots;
        // Removal comes before the clamp, so the index is the final place in the list. With three
        // siblings, index 2 is clamped against the two that remain and puts the object last.
        std::erase(roots, GetGameObject());
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, GetGameObject());
        return;
    }
    std::erase(*siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings->size()));
    siblings->insert(siblings->begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Larger than any realistic list; the clamp in SetSiblingIndex brings it down to the end.
    SetSiblingIndex(1 << 30);
}

// Only relinks: it takes the object out of its old list, puts it into the new one and passes on
// the scene. It neither calls MarkMoved nor checks for cycles, so the caller must do both. A
// negative index appends, a larger one is capped at the end, and objects that become roots go last
// whatever the index.
void Transform::AttachTo(Transform* newParent, int index) {
    GameObject* go = GetGameObject();
    auto& impl = SceneRuntime::Get().Internals();
    if (parent != nullptr) {
        std::erase(parent->children, this);
    } else if (auto* data = impl.Find(go->scene.Handle())) {
        std::erase(data->roots, go);
    }
    parent = newParent;
    // Without a new parent the object stays in the scene it is in.
    Scene targetScene = newParent != nullptr ? newParent->GetGameObject()->scene : go->scene;
    if (newParent != nullptr) {
        auto& list = newParent->children;
        index = index < 0 ? static_cast<int>(list.size()) : std::min(index, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (!go->isTemplate) {
        if (auto* data = impl.Find(targetScene.Handle()))
            data->roots.push_back(go);
    }
    // Crossing into another scene has to update the descendants too, as each object stores its own
    // scene.
    if (!(targetScene == go->scene)) {
        std::vector<GameObject*> subtree;
        CollectSubtree(go, subtree);
        for (GameObject* o : subtree)
            o->scene = targetScene;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent)
        return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("cannot make an object a child of its own descendant", this);
        return;
    }
    GameObject* go = GetGameObject();
    // The world pose must be read before AttachTo changes the parent; a dirty cache would
    // otherwise be rebuilt against the new one.
    Vector3 p = Position();
    Quaternion r = Rotation();
    Vector3 s = LossyScale();
    AttachTo(newParent, -1);
    if (worldPositionStays) {
        if (newParent != nullptr) {
            // worldScale is read directly on the next line, without a getter that would refresh
            // it.
            newParent->UpdateWorld();
            // World scale 2 under a parent of scale 4 becomes local scale 0.5.
            localScale = DivideScale(s, newParent->worldScale);
        } else {
            localScale = s;
        }
        MarkMoved();
        SetRotation(r);
        SetPosition(p);
    } else {
        MarkMoved();
    }
    if (go->isTemplate || go->destroyRequested)
        return;
    // Evaluated after relinking, because the new parent may be active where the old one was not,
    // or the reverse. Activate or Deactivate runs only if the effective state really changes.
    bool shouldBeActive = go->activeSelf && SceneRuntime::Impl::ParentActive(go);
    if (shouldBeActive && !go->activeInHierarchy) {
        SceneRuntime::Get().Activate(go);
    } else if (!shouldBeActive && go->activeInHierarchy) {
        SceneRuntime::Get().Internals().Deactivate(go);
    }
}

}  // namespace engine
