#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

constexpr Color kDefaultAmbient(0.46f, 0.48f, 0.54f, 1.0f);

Color& Ambient() {
    static Color ambient = kDefaultAmbient;
    return ambient;
}

}  // namespace

Color RenderSettings::AmbientColor() {
    return Ambient();
}

void RenderSettings::SetAmbientColor(const Color& color) {
    Ambient() = color;
}

Vector3 RenderSettings::DefaultLightDirection() {
    // From above, slightly from the front-left, so walls facing the camera are not flat.
    return Vector3(0.35f, -0.85f, 0.4f).Normalized();
}

Color RenderSettings::DefaultLightColor() {
    return Color(0.8f, 0.77f, 0.72f, 1.0f);
}

void RenderSettings::Reset() {
    Ambient() = kDefaultAmbient;
}

}  // namespace engine
