#include "engine/math/Quaternion.h"

#include <cmath>
#include <ostream>

#include "engine/core/Log.h"
#include "engine/math/FloatText.h"

namespace engine {

namespace {

// Read-back angles are folded into [0, 360), leaving a sliver just below 0 (about 1e-4 radians) alone so that
// a value that is practically zero does not jump to 360.
float MakePositiveDegrees(float degrees) {
    if (degrees < -0.0057296f) {
        degrees += 360.0f;
    } else if (degrees > 359.99427f) {
        degrees -= 360.0f;
    }
    return degrees + 0.0f;  // turns −0 into +0
}

// The rotation whose columns are the given right, up and forward axes (an orthonormal, left-handed basis).
Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Divide by the largest of the four candidates for accuracy.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    float halfX = x * Mathf::Deg2Rad * 0.5f;
    float halfY = y * Mathf::Deg2Rad * 0.5f;
    float halfZ = z * Mathf::Deg2Rad * 0.5f;
    float sx = std::sin(halfX), cx = std::cos(halfX);
    float sy = std::sin(halfY), cy = std::cos(halfY);
    float sz = std::sin(halfZ), cz = std::cos(halfZ);
    // qY · qX · qZ written out: roll first, then pitch, then yaw, all about world axes.
    return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalize(*this);
    // Entries of the rotation matrix R = Ry·Rx·Rz. Its middle row is (cos p·sin r, cos p·cos r, −sin p).
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m01 = 2.0f * (q.x * q.y - q.w * q.z);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float m21 = 2.0f * (q.y * q.z + q.w * q.x);
    float sinPitch = -m12;
    float cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    // atan2 keeps the pitch accurate near ±90°, where asin of the sine alone would lose half its digits.
    float pitch = std::atan2(sinPitch, cosPitch);
    float sinRoll = 0.0f;
    float cosRoll = 1.0f;
    if (cosPitch > 1e-5f) {
        sinRoll = m10 / cosPitch;
        cosRoll = m11 / cosPitch;
    }
    // Straight up or down, yaw and roll turn about the same axis and the roll above is noise or zero. Taking the
    // yaw from the matrix with that roll undone keeps the three angles a faithful rotation at any pitch.
    float yaw = std::atan2(m21 * sinRoll - m20 * cosRoll, m00 * cosRoll - m01 * sinRoll);
    float roll = std::atan2(sinRoll, cosRoll);
    return {MakePositiveDegrees(pitch * Mathf::Rad2Deg), MakePositiveDegrees(yaw * Mathf::Rad2Deg),
            MakePositiveDegrees(roll * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 n = Vector3::Normalize(axis);
    if (n.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& outAngle, Vector3& outAxis) const {
    Quaternion q = Normalize(*this);
    float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    outAngle = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    float s = std::sqrt(1.0f - w * w);
    if (s > 1e-6f) {
        outAxis = {q.x / s, q.y / s, q.z / s};
    } else {
        outAxis = Vector3::Right();
    }
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 f = Vector3::Normalize(from);
    Vector3 t = Vector3::Normalize(to);
    if (f.SqrMagnitude() == 0.0f || t.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    float dot = Vector3::Dot(f, t);
    if (dot < -1.0f + 1e-6f) {
        // Opposite directions: every axis at right angles works; pick one that is not parallel to `from`.
        Vector3 axis = Vector3::Normalize(Vector3::Cross(f, Vector3::Right()));
        if (axis.SqrMagnitude() == 0.0f) {
            axis = Vector3::Normalize(Vector3::Cross(f, Vector3::Up()));
        }
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way construction: (f × t, 1 + f·t) normalised is the rotation by the angle between them.
    Vector3 c = Vector3::Cross(f, t);
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vector3::Normalize(forward);
    if (f.SqrMagnitude() == 0.0f) {
        Log::Error("Quaternion::LookRotation: the forward direction is zero; using the identity rotation");
        return Identity();
    }
    Vector3 right = Vector3::Normalize(Vector3::Cross(Vector3::Normalize(up), f));
    if (right.SqrMagnitude() == 0.0f) {
        return FromToRotation(Vector3::Forward(), f);
    }
    Vector3 newUp = Vector3::Cross(f, right);
    return FromAxes(right, newUp, f);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float dot = Dot(a, b);
    Quaternion end = b;
    // q and −q are the same rotation; taking the one on a's side gives the shorter arc.
    if (dot < 0.0f) {
        dot = -dot;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float weightA;
    float weightB;
    if (dot > 0.9995f) {
        // Nearly equal: the arc is practically straight and sin(θ) would be too small to divide by.
        weightA = 1.0f - t;
        weightB = t;
    } else {
        float theta = std::acos(dot);
        float sinTheta = std::sin(theta);
        weightA = std::sin((1.0f - t) * theta) / sinTheta;
        weightB = std::sin(t * theta) / sinTheta;
    }
    return Normalize({a.x * weightA + end.x * weightB, a.y * weightA + end.y * weightB, a.z * weightA + end.z * weightB,
                      a.w * weightA + end.w * weightB});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float weightA = 1.0f - t;
    float weightB = t * sign;
    return Normalize({a.x * weightA + b.x * weightB, a.y * weightA + b.y * weightB, a.z * weightA + b.z * weightB,
                      a.w * weightA + b.w * weightB});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    if (d > 1.0f - 1e-6f) {
        return 0.0f;
    }
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float m = std::sqrt(Dot(q, q));
    if (m < Mathf::Epsilon) {
        return Identity();
    }
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

std::string Quaternion::ToString(int decimals) const {
    return FormatFloatTuple({x, y, z, w}, decimals);
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << q.ToString();
}

}  // namespace engine
