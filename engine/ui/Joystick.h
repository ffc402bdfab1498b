#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/AxisOptions.h"
#include "engine/ui/JoystickType.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

/// An on-screen joystick: a finger pulls a handle inside a round background, giving a direction in -1..1.
///
/// The reading is the finger's offset from the background's centre over the background's half size on each
/// axis, shortened to length 1 when longer; readings shorter than `deadZone` are 0 (the values are not
/// rescaled, so they always say where the finger is). `axisOptions` can keep one axis at 0. The handle shows
/// the reading, `handleRange` times the background's half size from the centre; it should be anchored at the
/// background's centre. The pointer area is the joystick's own graphic: a Fixed joystick's background stays
/// put, a Floating one jumps to where the finger went down (and hides between presses when it is a separate
/// object), a Dynamic one also follows a finger pulled beyond its edge. The reading is 0 while no finger is on
/// the joystick.
class Joystick final : public Component, public PointerHandler {
    ENGINE_TYPE(Joystick, Component)
public:
    /// The horizontal reading, -1 (left) to 1 (right).
    float Horizontal() const { return input.x; }
    /// The vertical reading, -1 (down) to 1 (up).
    float Vertical() const { return input.y; }
    /// Both readings.
    Vector2 Direction() const { return input; }
    /// True while a finger holds the joystick.
    bool IsHeld() const { return held; }

    /// How far the handle travels, in background half sizes.
    float HandleRange() const { return handleRange; }
    /// Sets the handle's travel (negative reads as 0).
    void SetHandleRange(float value) { handleRange = value > 0.0f ? value : 0.0f; }
    /// Readings shorter than this are 0 (0..1).
    float DeadZone() const { return deadZone; }
    /// Sets the dead zone, limited to 0..1.
    void SetDeadZone(float value);
    /// Which axes report.
    engine::AxisOptions GetAxisOptions() const { return axisOptions; }
    /// Sets which axes report.
    void SetAxisOptions(engine::AxisOptions value) { axisOptions = value; }
    /// How the background reacts to a press.
    engine::JoystickType GetJoystickType() const { return joystickType; }
    /// Sets how the background reacts; takes effect at the next press.
    void SetJoystickType(engine::JoystickType value) { joystickType = value; }
    /// The background (the joystick's own rectangle when not set).
    RectTransform* Background() const;
    /// Sets the background.
    void SetBackground(RectTransform* value) { background = value; }
    /// The handle, or null.
    RectTransform* Handle() const { return handle.Get(); }
    /// Sets the handle.
    void SetHandle(RectTransform* value) { handle = value; }

    /// The pointer events this control takes.
    unsigned HandledPointerEvents() const override { return kPointerDown | kPointerUp | kDrag | kDragAtOnce; }
    /// A finger went down on the control.
    void OnPointerDown(const PointerEventData& data) override;
    /// The dragging finger moved.
    void OnDrag(const PointerEventData& data) override;
    /// The finger that went down here was lifted or taken by a drag.
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void OnCreate() override;
    void Start() override;
    void OnDisable() override;

private:
    void Read(Vector2 screenPoint);
    void ShowBackground(bool visible);
    void Rest();

    float handleRange = 1.0f;
    float deadZone = 0.0f;
    engine::AxisOptions axisOptions = engine::AxisOptions::Both;
    engine::JoystickType joystickType = engine::JoystickType::Fixed;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    Vector2 input;
    Vector2 restPosition;
    bool held = false;
};

}  // namespace engine
