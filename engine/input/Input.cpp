/*
 * Turns one raw InputFrame per frame into the touches, pointer position, edges and axis values
 * that the game queries. Sample drives it: it keeps the last frame, lets the source fill a new
 * one, then updates touches, pointer and key axes in that order, because the pointer is read from
 * the touch list. The results live in one shared InputState. Button and key edges are not stored
 * but come from comparing the current frame with the previous one.
 */
#include "engine/input/Input.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSource.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"

namespace engine {
namespace {

// A touch as Input follows it from frame to frame.
struct TrackedTouch {
    Touch touch;
    bool primary = false;
    int sourceId = 0;  // the further finger's id in the raw frames
    double lastChange = 0;
    double began = 0;
    Vector2 startPosition;
};

// A key axis keeps its smoothed value between frames.
struct KeyAxis {
    float value = 0.0f;
    float raw = 0.0f;
    float stick = 0.0f;
};

struct InputState {
    InputSource* source = nullptr;
    bool installed = false;
    InputFrame current;
    InputFrame previous;
    TrackedTouch touches[Input::kMaxTouches];
    int touchCount = 0;
    Vector3 mousePosition;
    Vector2 pointerDelta;
    double lastTapEnd = -1.0e9;
    Vector2 lastTapPosition;
    int lastTapCount = 0;
    KeyAxis horizontal;
    KeyAxis vertical;
    std::vector<std::string> reportedAxes;
};

InputState& State() {
    static InputState state;
    return state;
}

bool SamePosition(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

// How far apart two taps may land and still count as one multi-tap: a twentieth of the shorter screen side.
float TapSlop() {
    // On a 1920 x 1080 screen this is 54 pixels.
    return 0.05f * static_cast<float>(Mathf::Min(Screen::Width(), Screen::Height()));
}

// Gives the lowest id no listed touch holds: with 0 and 2 in use it is 1. A touch that ended this
// frame is still listed and keeps its id until the next update.
int FreeFingerId(const InputState& s) {
    for (int id = 0;; ++id) {
        bool used = false;
        for (int i = 0; i < s.touchCount && !used; ++i)
            used = s.touches[i].touch.fingerId == id;
        if (!used)
            return id;
    }
}

// Appends at the end, which keeps the list ordered by age. When the list is full the contact is
// skipped but stays untracked, so UpdateTouches tries again next frame if it is still down.
void BeginTouch(InputState& s, bool primary, int sourceId, Vector2 position, double now) {
    if (s.touchCount >= Input::kMaxTouches)
        return;
    TrackedTouch& t = s.touches[s.touchCount];
    t = TrackedTouch();
    t.primary = primary;
    t.sourceId = sourceId;
    t.began = now;
    t.lastChange = now;
    t.startPosition = position;
    // Must run before touchCount is raised, so that the scan leaves out the new slot and its
    // placeholder id.
    t.touch.fingerId = FreeFingerId(s);
    t.touch.position = position;
    t.touch.phase = TouchPhase::Began;
    // A tap that ended at 2.0 s with count 1 makes a touch beginning nearby at 2.3 s start with
    // tapCount 2; one beginning at 2.6 s starts again at 1.
    const bool continuesTaps = s.lastTapCount > 0 && now - s.lastTapEnd <= Input::kTapSeconds &&
                               Vector2::Distance(position, s.lastTapPosition) <= TapSlop();
    t.touch.tapCount = continuesTaps ? s.lastTapCount + 1 : 1;
    ++s.touchCount;
}

void ContinueTouch(TrackedTouch& t, Vector2 position, double now) {
    // Both deltas need the old values, so they are taken before position and lastChange are
    // updated. A still frame leaves lastChange alone: after a move at 1.00 s and a still frame at
    // 1.02 s, a move at 1.04 s reports a deltaTime of 0.04.
    t.touch.deltaPosition = position - t.touch.position;
    t.touch.deltaTime = static_cast<float>(now - t.lastChange);
    if (SamePosition(position, t.touch.position)) {
        t.touch.phase = TouchPhase::Stationary;
    } else {
        t.touch.phase = TouchPhase::Moved;
        t.lastChange = now;
    }
    t.touch.position = position;
}

// A lifted contact ends where it was last seen: sources need not know where a finger left the glass.
void EndTouch(InputState& s, TrackedTouch& t, bool cancelled, double now) {
    t.touch.deltaPosition = Vector2::Zero();
    t.touch.deltaTime = static_cast<float>(now - t.lastChange);
    t.lastChange = now;
    t.touch.phase = cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
    const bool wasTap = !cancelled && now - t.began <= Input::kTapSeconds &&
                        Vector2::Distance(t.touch.position, t.startPosition) <= TapSlop();
    // Only a short press that ends near its start feeds the multi-tap count; a long press, a drag
    // or a cancellation sets it to 0, so the next touch counts from 1.
    if (wasTap) {
        s.lastTapEnd = now;
        s.lastTapPosition = t.touch.position;
        s.lastTapCount = t.touch.tapCount;
    } else {
        s.lastTapCount = 0;
    }
}

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

void UpdateTouches(InputState& s, double now) {
    // Touches that ended or were cancelled were listed for their one frame; they go now.
    int kept = 0;
    // Compacting in place keeps the order by age, which PointerAxis relies on when it takes
    // touches[0].
    for (int i = 0; i < s.touchCount; ++i) {
        if (!IsOver(s.touches[i].touch.phase))
            s.touches[kept++] = s.touches[i];
    }
    s.touchCount = kept;

    const InputFrame& frame = s.current;
    bool primaryTracked = false;
    for (int i = 0; i < s.touchCount; ++i) {
        TrackedTouch& t = s.touches[i];
        if (t.primary) {
            primaryTracked = true;
            if (frame.primary.down && !frame.primary.cancelled)
                ContinueTouch(t, frame.primary.position, now);
            else
                EndTouch(s, t, frame.primary.cancelled, now);
        } else {
            const InputFrame::Finger* f = frame.FindFinger(t.sourceId);
            if (f != nullptr && !f->cancelled)
                ContinueTouch(t, f->position, now);
            else
                EndTouch(s, t, f != nullptr, now);
        }
    }

    // New contacts begin after the tracked ones are updated, or they would be continued in the
    // same frame and lose Began. A primary that ended this frame still counts as tracked, so a new
    // press begins in the next frame at the earliest.
    if (!primaryTracked && frame.primary.down && !frame.primary.cancelled)
        BeginTouch(s, true, 0, frame.primary.position, now);
    for (int f = 0; f < frame.fingerCount; ++f) {
        const InputFrame::Finger& finger = frame.fingers[f];
        if (finger.cancelled)
            continue;
        bool known = false;
        for (int i = 0; i < s.touchCount && !known; ++i)
            known = !s.touches[i].primary && s.touches[i].sourceId == finger.id;
        if (!known)
            BeginTouch(s, false, finger.id, finger.position, now);
    }
}

// An ended primary is still listed, so the pointer rests at the lift position for that frame
// before a hovering mouse takes over. With neither, the last position stays and the delta is zero.
void UpdatePointer(InputState& s) {
    const Vector3 before = s.mousePosition;
    const TrackedTouch* primary = nullptr;
    for (int i = 0; i < s.touchCount; ++i) {
        if (s.touches[i].primary)
            primary = &s.touches[i];
    }
    if (primary != nullptr)
        s.mousePosition = Vector3(primary->touch.position);
    else if (s.current.hasPointer)
        s.mousePosition = Vector3(s.current.pointerPosition);
    s.pointerDelta = (s.mousePosition - before).XY();
}

float LargerMagnitude(float a, float b) {
    return Mathf::Abs(b) > Mathf::Abs(a) ? b : a;
}

void UpdateKeyAxis(KeyAxis& axis, bool positive, bool negative, float stick, float dt) {
    const float target = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
    axis.raw = target;
    if (target != 0.0f) {
        // Snap: turning to the other direction starts from rest instead of crawling back through zero.
        if (axis.value != 0.0f && Mathf::Sign(axis.value) != Mathf::Sign(target))
            axis.value = 0.0f;
        axis.value = Mathf::MoveTowards(axis.value, target, Input::kAxisSensitivity * dt);
    } else {
        axis.value = Mathf::MoveTowards(axis.value, 0.0f, Input::kAxisGravity * dt);
    }
    axis.stick = Mathf::Abs(stick) < Input::kAxisDeadZone ? 0.0f : Mathf::Clamp(stick, -1.0f, 1.0f);
}

float Smoothed(const KeyAxis& axis) {
    const float keys = Mathf::Abs(axis.value) < Input::kAxisDeadZone ? 0.0f : axis.value;
    return LargerMagnitude(keys, axis.stick);
}

// The oldest listed touch, primary or not, takes precedence over the mouse. 30 pixels of movement
// in the frame read as 3.
float PointerAxis(const InputState& s, bool vertical) {
    const Vector2 delta = s.touchCount > 0 ? s.touches[0].touch.deltaPosition : s.pointerDelta;
    return (vertical ? delta.y : delta.x) * Input::kPointerAxisSensitivity;
}

enum class AxisId { Horizontal, Vertical, MouseX, MouseY, Unknown };

AxisId FindAxis(std::string_view name) {
    if (name == "Horizontal")
        return AxisId::Horizontal;
    if (name == "Vertical")
        return AxisId::Vertical;
    if (name == "Mouse X")
        return AxisId::MouseX;
    if (name == "Mouse Y")
        return AxisId::MouseY;
    return AxisId::Unknown;
}

// Remembers the names already logged, so a query repeated every frame does not flood the log.
// Reset empties the list, after which a name can be logged again.
void ReportUnknownAxis(std::string_view name) {
    InputState& s = State();
    for (const std::string& reported : s.reportedAxes) {
        if (reported == name)
            return;
    }
    s.reportedAxes.emplace_back(name);
    Log::Error("Input: there is no axis named \"" + std::string(name) +
               "\" (known axes: Horizontal, Vertical, Mouse X, Mouse Y)");
}

float ReadAxis(std::string_view name, bool raw) {
    const InputState& s = State();
    switch (FindAxis(name)) {
        case AxisId::Horizontal:
            return raw ? LargerMagnitude(s.horizontal.raw, s.horizontal.stick) : Smoothed(s.horizontal);
        case AxisId::Vertical:
            return raw ? LargerMagnitude(s.vertical.raw, s.vertical.stick) : Smoothed(s.vertical);
        case AxisId::MouseX:
            return PointerAxis(s, false);
        case AxisId::MouseY:
            return PointerAxis(s, true);
        case AxisId::Unknown:
            break;
    }
    ReportUnknownAxis(name);
    return 0.0f;
}

// A cancelled primary counts as up. The range test comes before the indexing, so a button outside
// 0..2 reads false.
bool ButtonHeld(const InputFrame& frame, int button) {
    if (button == 0)
        return frame.primary.down && !frame.primary.cancelled;
    return button > 0 && button < 3 && frame.mouseButtons[button];
}

}  // namespace

// A second registration would run Sample twice in a frame, copying this frame's samples into
// `previous` and so hiding the edges.
void Input::Install() {
    InputState& s = State();
    if (s.installed)
        return;
    s.installed = true;
    Systems::Register(SystemPhase::InputSample, 0, [] { Input::Sample(); });
    Systems::RegisterReset([] { Input::Reset(); });
}

void Input::SetSource(InputSource* source) {
    if (source != nullptr)
        Install();
    State().source = source;
}

InputSource* Input::Source() {
    return State().source;
}

void Input::Sample() {
    InputState& s = State();
    // Saved before the clear, since the edges compare the two. The clear matters too:
    // InputLogSource may return from Fill without writing, and then nothing must appear held.
    s.previous = s.current;
    s.current.Clear();
    if (s.source != nullptr)
        s.source->Fill(s.current);

    // Unscaled time keeps tap limits and axis ramps independent of the game's time scale.
    const SceneRuntime::Clock& clock = SceneRuntime::Get().clock;
    UpdateTouches(s, clock.unscaledTime);
    UpdatePointer(s);

    const InputFrame& f = s.current;
    const float dt = static_cast<float>(clock.unscaledDelta);
    UpdateKeyAxis(s.horizontal, f.Key(KeyCode::RightArrow) || f.Key(KeyCode::D),
                  f.Key(KeyCode::LeftArrow) || f.Key(KeyCode::A), f.leftStick.x, dt);
    UpdateKeyAxis(s.vertical, f.Key(KeyCode::UpArrow) || f.Key(KeyCode::W),
                  f.Key(KeyCode::DownArrow) || f.Key(KeyCode::S), f.leftStick.y, dt);
}

// Keeps the installed flag, or the next SetSource would register Sample again. Both frames become
// empty, so a key still held at the next Sample reads as a fresh press.
void Input::Reset() {
    InputState& s = State();
    InputSource* source = s.source;
    const bool installed = s.installed;
    s = InputState();
    s.source = source;
    s.installed = installed;
}

const InputFrame& Input::CurrentFrame() {
    return State().current;
}

int Input::TouchCount() {
    return State().touchCount;
}

Touch Input::GetTouch(int index) {
    const InputState& s = State();
    if (index < 0 || index >= s.touchCount) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " is out of range (" +
                   std::to_string(s.touchCount) + " touches this frame)");
        return Touch();
    }
    return s.touches[index].touch;
}

bool Input::GetMouseButton(int button) {
    return ButtonHeld(State().current, button);
}

bool Input::GetMouseButtonDown(int button) {
    return ButtonHeld(State().current, button) && !ButtonHeld(State().previous, button);
}

// A cancelled contact also reports button 0 as up here, since ButtonHeld treats it as released.
bool Input::GetMouseButtonUp(int button) {
    return !ButtonHeld(State().current, button) && ButtonHeld(State().previous, button);
}

Vector3 Input::MousePosition() {
    return State().mousePosition;
}

bool Input::GetKey(KeyCode key) {
    return State().current.Key(key);
}

bool Input::GetKeyDown(KeyCode key) {
    return State().current.Key(key) && !State().previous.Key(key);
}

bool Input::GetKeyUp(KeyCode key) {
    return !State().current.Key(key) && State().previous.Key(key);
}

bool Input::AnyKey() {
    const InputFrame& f = State().current;
    return f.keys.any() || ButtonHeld(f, 0) || ButtonHeld(f, 1) || ButtonHeld(f, 2);
}

bool Input::AnyKeyDown() {
    const InputFrame& f = State().current;
    const InputFrame& p = State().previous;
    // Bits held now but not before: swapping A for D within one frame counts, although a key was
    // down in both frames.
    if ((f.keys & ~p.keys).any())
        return true;
    for (int button = 0; button < 3; ++button) {
        if (ButtonHeld(f, button) && !ButtonHeld(p, button))
            return true;
    }
    return false;
}

float Input::GetAxis(std::string_view axisName) {
    return ReadAxis(axisName, false);
}

float Input::GetAxisRaw(std::string_view axisName) {
    return ReadAxis(axisName, true);
}

}  // namespace engine
