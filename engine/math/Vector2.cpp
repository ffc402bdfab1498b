/*
 * Formats 2D vectors as text and eases one towards a target. The easing keeps no state here: the
 * caller holds currentVelocity and passes it back on each step, where it is read and then
 * overwritten.
 */
#include "engine/math/Vector2.h"

#include <ostream>

#include "engine/math/FloatText.h"

namespace engine {

std::string Vector2::ToString(int decimals) const {
    return FormatFloatTuple({x, y}, decimals);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Same step as Vector3::SmoothDamp in two components; see there for why the order of operations matters.
    if (deltaTime == 0.0f) {
        return current;
    }
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: smoothTime 0.5 and deltaTime 0.25 give omega 4, x 1
    // and k about 0.368.
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float changeX = current.x - target.x;
    float changeY = current.y - target.y;
    Vector2 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float maxChangeSq = maxChange * maxChange;
    float sqrDistance = changeX * changeX + changeY * changeY;
    // Shortens the offset but keeps its direction: with maxChange 5, (6, 8) becomes (3, 4), so the
    // goal below lies 5 units from current.
    if (sqrDistance > maxChangeSq) {
        float distance = std::sqrt(sqrDistance);
        changeX = changeX / distance * maxChange;
        changeY = changeY / distance * maxChange;
    }
    float goalX = current.x - changeX;
    float goalY = current.y - changeY;
    float tempX = (currentVelocity.x + omega * changeX) * deltaTime;
    float tempY = (currentVelocity.y + omega * changeY) * deltaTime;
    // tempX and tempY hold the old velocity's contribution, so they must be computed before this
    // overwrite.
    currentVelocity.x = (currentVelocity.x - omega * tempX) * k;
    currentVelocity.y = (currentVelocity.y - omega * tempY) * k;
    float outX = goalX + (changeX + tempX) * k;
    float outY = goalY + (changeY + tempY) * k;
    float toTargetX = originalTarget.x - current.x;
    float toTargetY = originalTarget.y - current.y;
    float pastTargetX = outX - originalTarget.x;
    float pastTargetY = outY - originalTarget.y;
    // A positive dot product means the result lies beyond the target: going from 0 to 10 and
    // landing on 11 gives 10 * 1.
    if (toTargetX * pastTargetX + toTargetY * pastTargetY > 0.0f) {
        outX = originalTarget.x;
        outY = originalTarget.y;
        // outX and outY already equal the target, so the velocity drops to zero.
        currentVelocity.x = (outX - originalTarget.x) / deltaTime;
        currentVelocity.y = (outY - originalTarget.y) / deltaTime;
    }
    return {outX, outY};
}

std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << v.ToString();
}

}  // namespace engine
