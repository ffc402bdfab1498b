/*
 * Turns a press on the joystick's graphic into a direction and moves the background and handle to
 * match. OnPointerDown and OnDrag both hand the finger's position to Read, which measures it in
 * the background's local plane and is the one place where `input` becomes non-zero. OnPointerUp
 * and OnDisable go through Rest, which clears the reading, centres the handle and returns a
 * movable background to the `restPosition` noted in OnCreate. The background is moved or hidden
 * only when it sits on a separate object.
 */
#include "engine/ui/Joystick.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Joystick, "engine.ui") {
    Field("handleRange", &Joystick::handleRange);
    Field("deadZone", &Joystick::deadZone);
    Field("axisOptions", &Joystick::axisOptions);
    Field("joystickType", &Joystick::joystickType);
    Field("background", &Joystick::background);
    Field("handle", &Joystick::handle);
}

// The rect transform is ensured first, so that Background() has one to fall back on when no
// background is set.
void Joystick::OnCreate() {
    RectTransform::Of(*GetGameObject());
    if (RectTransform* bg = Background())
        restPosition = bg->AnchoredPosition();
}

void Joystick::Start() {
    if (joystickType != JoystickType::Fixed)
        ShowBackground(false);
}

void Joystick::OnDisable() {
    Rest();
}

void Joystick::SetDeadZone(float value) {
    deadZone = Mathf::Clamp01(value);
}

RectTransform* Joystick::Background() const {
    if (RectTransform* bg = background.Get())
        return bg;
    return GetComponent<RectTransform>();
}

void Joystick::ShowBackground(bool visible) {
    RectTransform* bg = background.Get();
    // The joystick's own object is the pointer area; only a separate background may be hidden.
    if (bg != nullptr && bg->GetGameObject() != GetGameObject() && bg->GetGameObject()->ActiveSelf() != visible)
        bg->GetGameObject()->SetActive(visible);
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    held = true;
    RectTransform* bg = Background();
    if (joystickType != JoystickType::Fixed && bg != nullptr && bg->GetGameObject() != GetGameObject()) {
        ShowBackground(true);
        Vector2 local;
        // Moves by the finger's offset from the rectangle's centre, not from its pivot, so an
        // off-centre pivot does not shift the result.
        if (bg->ScreenPointToLocalPoint(data.position, local))
            bg->SetAnchoredPosition(bg->AnchoredPosition() + (local - bg->Rect().Center()));
    }
    Read(data.position);
}

void Joystick::OnDrag(const PointerEventData& data) {
    if (held)
        Read(data.position);
}

void Joystick::OnPointerUp(const PointerEventData& /*data*/) {
    Rest();
}

void Joystick::Rest() {
    held = false;
    input = Vector2();
    if (RectTransform* h = handle.Get())
        h->SetAnchoredPosition(Vector2());
    if (joystickType != JoystickType::Fixed) {
        RectTransform* bg = background.Get();
        if (bg != nullptr && bg->GetGameObject() != GetGameObject()) {
            bg->SetAnchoredPosition(restPosition);
            ShowBackground(false);
        }
    }
}

void Joystick::Read(Vector2 screenPoint) {
    RectTransform* bg = Background();
    Vector2 local;
    if (bg == nullptr || !bg->ScreenPointToLocalPoint(screenPoint, local))
        return;
    RectTransform::LocalRect r = bg->Rect();
    Vector2 radius = r.Size() * 0.5f;
    // A background without area would divide by zero below; the last reading stands.
    if (radius.x <= 0.0f || radius.y <= 0.0f)
        return;
    Vector2 offset = local - r.Center();
    Vector2 raw(offset.x / radius.x, offset.y / radius.y);
    if (axisOptions == AxisOptions::Horizontal)
        raw.y = 0.0f;
    else if (axisOptions == AxisOptions::Vertical)
        raw.x = 0.0f;
    float length = raw.Magnitude();
    // With the finger 150 right of the centre of a 200-wide background, raw.x is 1.5 and unit.x is
    // 1: a Dynamic background moves by 0.5 * 100 = 50 and the reading is 1.
    if (length > 1.0f) {
        Vector2 unit = raw / length;
        if (joystickType == JoystickType::Dynamic && bg->GetGameObject() != GetGameObject())
            bg->SetAnchoredPosition(bg->AnchoredPosition() + Vector2::Scale(raw - unit, radius));
        raw = unit;
        length = 1.0f;
    }
    // A length equal to `deadZone` still reads 0.
    input = length > deadZone ? raw : Vector2();
    if (RectTransform* h = handle.Get())
        h->SetAnchoredPosition(Vector2::Scale(input, radius) * handleRange);
}

}  // namespace engine
