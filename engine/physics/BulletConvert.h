#pragma once

// Private to engine/physics: conversions between our math types and Bullet's.

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Conversions between engine and Bullet vectors, rotations and poses.
struct BulletConvert {
    static btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
    static Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
    static btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
    static Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
    static btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
};

}  // namespace engine
