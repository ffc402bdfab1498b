#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

/// Which frame a rotation or translation is expressed in.
enum class Space { World, Self };

/// Position, rotation and scale of a scene object relative to its parent, with the parent and the children.
///
/// World values are derived from the local ones on demand and cached. Every change of the world pose (set
/// directly or through an ancestor) bumps PoseVersion(), which physics uses to push moved colliders.
class Transform final : public Component {
    ENGINE_TYPE(Transform, Component)
public:
    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& s);
    /// Local rotation as Euler angles in [0, 360).
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e);

    /// World position.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    /// World rotation.
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    /// World rotation as Euler angles in [0, 360).
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e);
    /// Approximate world scale (the product of the local scales).
    Vector3 LossyScale() const;
    /// Sets world position and rotation together.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    /// The world direction of local +Z, +X and +Y.
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    /// Turns the object so that its forward axis points along `forward`.
    void SetForward(const Vector3& forward);

    /// Moves by `delta`, in world axes or the object's own.
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    /// Rotates by Euler angles, about world axes or the object's own.
    void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
    /// Rotates by `angle` degrees about `axis`, an axis of the object's own frame or of the world (a zero
    /// axis turns nothing).
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    /// Turns forward toward `worldPosition`, keeping up toward `worldUp`.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::Up());

    /// Local point to world point, and back.
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    /// Local direction to world direction (rotation only), and back.
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    /// Local vector to world vector (rotation and scale), and back.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    /// The parent, or null at the root.
    Transform* Parent() const { return parent; }
    /// Re-parents; keeps the world pose when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// The topmost ancestor (itself at the root).
    Transform* Root() const;
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    /// Makes room for `count` children, so that parenting that many later does not allocate (an anchor that
    /// carries objects in the middle of play).
    void ReserveChildren(int count) { children.reserve(static_cast<std::size_t>(count > 0 ? count : 0)); }
    /// The child found by a name or a "A/B/C" path below this transform, or null.
    Transform* Find(std::string_view path) const;
    /// True when this is `ancestor` or below it.
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    /// Changes whenever the world pose changes.
    std::uint32_t PoseVersion() const { return poseVersion; }
    /// Set on every pose change; whoever reads it clears it.
    bool hasChanged = false;

private:
    friend class GameObject;
    friend class SceneRuntime;
    friend class ObjectCloner;
    void MarkMoved();
    void UpdateWorld() const;
    void AttachTo(Transform* newParent, int index);

    Vector3 localPosition = Vector3::Zero();
    Quaternion localRotation = Quaternion::Identity();
    Vector3 localScale = Vector3::One();
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    std::uint32_t poseVersion = 1;

    mutable bool worldDirty = true;
    mutable Vector3 worldPosition;
    mutable Quaternion worldRotation;
    mutable Vector3 worldScale;
};

}  // namespace engine
