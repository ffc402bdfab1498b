#include "engine/math/Vector3.h"

#include <ostream>

#include "engine/math/FloatText.h"

namespace engine {

std::string Vector3::ToString(int decimals) const {
    return FormatFloatTuple({x, y, z}, decimals);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float lengthA = a.Magnitude();
    float lengthB = b.Magnitude();
    Vector3 directionA = Normalize(a);
    Vector3 directionB = Normalize(b);
    // Without a direction at one end there is no arc to follow.
    if (directionA.SqrMagnitude() == 0.0f || directionB.SqrMagnitude() == 0.0f) {
        return LerpUnclamped(a, b, t);
    }
    float length = lengthA + (lengthB - lengthA) * t;
    float cosine = Mathf::Clamp(Dot(directionA, directionB), -1.0f, 1.0f);
    float angle = std::acos(cosine) * t;
    // The unit vector in the plane of the arc, at right angles to directionA and on directionB's side.
    Vector3 across = Normalize(directionB - directionA * cosine);
    if (across.SqrMagnitude() == 0.0f) {
        if (cosine > 0.0f) {
            return directionA * length;
        }
        // Opposite directions span no plane; any perpendicular gives a valid half-turn arc.
        across = Normalize(Cross(directionA, Right()));
        if (across.SqrMagnitude() == 0.0f) {
            across = Normalize(Cross(directionA, Up()));
        }
    }
    Vector3 direction = directionA * std::cos(angle) + across * std::sin(angle);
    return direction * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // A paused frame leaves position and velocity alone; the overshoot guard below would otherwise divide by 0.
    if (deltaTime == 0.0f) {
        return current;
    }
    // The operations are kept in the order of the classic critically damped step, component by component, so
    // that camera paths stay close to what the levels were tuned with.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float changeX = current.x - target.x;
    float changeY = current.y - target.y;
    float changeZ = current.z - target.z;
    Vector3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float maxChangeSq = maxChange * maxChange;
    float sqrDistance = changeX * changeX + changeY * changeY + changeZ * changeZ;
    if (sqrDistance > maxChangeSq) {
        float distance = std::sqrt(sqrDistance);
        changeX = changeX / distance * maxChange;
        changeY = changeY / distance * maxChange;
        changeZ = changeZ / distance * maxChange;
    }
    float goalX = current.x - changeX;
    float goalY = current.y - changeY;
    float goalZ = current.z - changeZ;
    float tempX = (currentVelocity.x + omega * changeX) * deltaTime;
    float tempY = (currentVelocity.y + omega * changeY) * deltaTime;
    float tempZ = (currentVelocity.z + omega * changeZ) * deltaTime;
    currentVelocity.x = (currentVelocity.x - omega * tempX) * k;
    currentVelocity.y = (currentVelocity.y - omega * tempY) * k;
    currentVelocity.z = (currentVelocity.z - omega * tempZ) * k;
    float outX = goalX + (changeX + tempX) * k;
    float outY = goalY + (changeY + tempY) * k;
    float outZ = goalZ + (changeZ + tempZ) * k;
    // Never pass the target the caller asked for (not the speed-limited goal).
    float toTargetX = originalTarget.x - current.x;
    float toTargetY = originalTarget.y - current.y;
    float toTargetZ = originalTarget.z - current.z;
    float pastTargetX = outX - originalTarget.x;
    float pastTargetY = outY - originalTarget.y;
    float pastTargetZ = outZ - originalTarget.z;
    if (toTargetX * pastTargetX + toTargetY * pastTargetY + toTargetZ * pastTargetZ > 0.0f) {
        outX = originalTarget.x;
        outY = originalTarget.y;
        outZ = originalTarget.z;
        currentVelocity.x = (outX - originalTarget.x) / deltaTime;
        currentVelocity.y = (outY - originalTarget.y) / deltaTime;
        currentVelocity.z = (outZ - originalTarget.z) / deltaTime;
    }
    return {outX, outY, outZ};
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << v.ToString();
}

}  // namespace engine
