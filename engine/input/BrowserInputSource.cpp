// The browser build's devices: the page's touch, mouse and key events. The desktop's are SdlInputSource.
#ifdef __EMSCRIPTEN__

#include <cstring>

#include <emscripten/html5.h>

#include "engine/input/DeviceInputSource.h"
#include "engine/platform/Window.h"
#include "engine/reflect/Enum.h"

namespace engine {
namespace {

// Turns the page's touch, mouse, key and focus events into calls on the DeviceInputSource base,
// which gathers them until a frame is filled. The constructor registers static callbacks that get
// the object back through the user pointer; the touch and mouse ones convert positions from CSS to
// drawable pixels first. A callback returns EM_TRUE where the browser's own reaction must not
// follow. The destructor takes the callbacks off again, because they hold a raw pointer to the
// object.
constexpr const char* kCanvas = "#canvas";

// DOM key names of the keys the game reads; printable keys map to their lower-case character.
KeyCode FromDom(const EmscriptenKeyboardEvent& event) {
    const char* key = event.key;
    if (std::strcmp(key, " ") == 0)
        return KeyCode::Space;
    // One byte before the terminator means a single ASCII character; a key such as "é" takes two
    // bytes in UTF-8, passes this test by and ends as None.
    if (key[0] != '\0' && key[1] == '\0') {
        char c = key[0];
        // With Shift held the DOM reports "A" for the A key. Folding it to 'a' gives both forms
        // one KeyCode, so a letter pressed with Shift and released without it still comes up.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        // The cast relies on printable keys having their character code as enum value; IsDefined
        // keeps out characters that have no enumerator.
        return EnumOf<KeyCode>().IsDefined(c) ? static_cast<KeyCode>(c) : KeyCode::None;
    }
    if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        // "F5" gives 5 and "F12" gives 10 + 2 = 12, while "F20" gives 0 and falls through to the
        // lookups below. A lone "F" was already taken as a letter above.
        const int n = key[2] == '\0' ? key[1] - '0' : (key[1] == '1' && key[3] == '\0' ? 10 + key[2] - '0' : 0);
        // Needs F1 to F12 to be consecutive in KeyCode.
        if (n >= 1 && n <= 12)
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    struct Named {
        const char* name;
        KeyCode code;
    };
    static const Named kNamed[] = {
        {"Enter", KeyCode::Return},        {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
        {"ArrowUp", KeyCode::UpArrow},     {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow},
        {"Home", KeyCode::Home},           {"End", KeyCode::End},
        {"PageUp", KeyCode::PageUp},       {"PageDown", KeyCode::PageDown},
        {"Insert", KeyCode::Insert},       {"Delete", KeyCode::Delete},
    };
    for (const Named& n : kNamed) {
        if (std::strcmp(key, n.name) == 0)
            return n.code;
    }
    // Both keys of a modifier pair share one DOM name, so only the location tells them apart;
    // whatever is not marked right counts as left.
    const bool right = event.location == DOM_KEY_LOCATION_RIGHT;
    if (std::strcmp(key, "Shift") == 0)
        return right ? KeyCode::RightShift : KeyCode::LeftShift;
    if (std::strcmp(key, "Control") == 0)
        return right ? KeyCode::RightControl : KeyCode::LeftControl;
    if (std::strcmp(key, "Alt") == 0)
        return right ? KeyCode::RightAlt : KeyCode::LeftAlt;
    return KeyCode::None;
}

class BrowserInputSource : public DeviceInputSource {
public:
    explicit BrowserInputSource(Window& window) : DeviceInputSource(window) {
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
        // Releases and moves are taken from the whole window, so a drag begun on the canvas goes
        // on, and ends, with the pointer outside it.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
        emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
    }

    // A null callback unregisters. Targets and events must mirror the constructor's: a
    // registration left behind would call into a destroyed object.
    ~BrowserInputSource() override {
        emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseleave_callback(kCanvas, nullptr, EM_TRUE, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    }

private:
    // Canvas CSS pixels (y down) to drawable pixels (y up).
    Vector2 ToPixels(long cssX, long cssY) const {
        // The scale is worked out per event, so a resize takes effect at once. With an 800x600
        // window and a 1600x1200 drawable, CSS (100, 50) becomes (200, 1200 - 100) = (200, 1100).
        const float sx = static_cast<float>(window.DrawableWidth()) / static_cast<float>(window.Width());
        const float sy = static_cast<float>(window.DrawableHeight()) / static_cast<float>(window.Height());
        return Vector2(static_cast<float>(cssX) * sx,
                       static_cast<float>(window.DrawableHeight()) - static_cast<float>(cssY) * sy);
    }

    static EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* self) {
        auto* source = static_cast<BrowserInputSource*>(self);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& t = event->touches[i];
            // The list also holds contacts that did not take part in this event; without the test,
            // lifting one finger would lift the others too.
            if (!t.isChanged)
                continue;
            const Vector2 p = source->ToPixels(t.targetX, t.targetY);
            switch (eventType) {
                case EMSCRIPTEN_EVENT_TOUCHSTART:
                    source->FingerDown(t.identifier, p);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE:
                    source->FingerMoved(t.identifier, p);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHEND:
                    // FingerUp takes no position, so the last one is stored first, while the
                    // contact still counts as down.
                    source->FingerMoved(t.identifier, p);
                    source->FingerUp(t.identifier);
                    break;
                default:
                    // The browser took the touch (a system gesture): the contacts end as cancelled.
                    source->ReleaseEverything();
                    break;
            }
        }
        // Handled here: no scrolling, zooming or emulated mouse events follow.
        return EM_TRUE;
    }

    static EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* self) {
        auto* source = static_cast<BrowserInputSource*>(self);
        if (eventType == EMSCRIPTEN_EVENT_MOUSELEAVE) {
            source->MouseLeft();
            return EM_FALSE;
        }
        // Window-wide moves and releases are measured from the canvas, which fills the page.
        const Vector2 p = source->ToPixels(event->targetX, event->targetY);
        // The DOM numbers the buttons left 0, middle 1, right 2.
        const int button = event->button == 0 ? 0 : (event->button == 2 ? 1 : (event->button == 1 ? 2 : -1));
        // Buttons arrive here as left 0, right 1, middle 2, and -1 for the rest, which only move
        // the pointer. The event type must be tested as well: DOM move events carry button 0 and
        // would otherwise pass for a left release.
        if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE || button < 0)
            source->MouseMoved(p);
        else
            source->MouseButton(button, eventType == EMSCRIPTEN_EVENT_MOUSEDOWN, p);
        return eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* self) {
        // Auto-repeat is dropped, so KeyChanged sees one press per physical press.
        if (event->repeat)
            return EM_FALSE;
        const KeyCode key = FromDom(*event);
        if (key == KeyCode::None)
            return EM_FALSE;
        static_cast<BrowserInputSource*>(self)->KeyChanged(key, eventType == EMSCRIPTEN_EVENT_KEYDOWN);
        // Claiming the keys the game knows keeps the browser from acting on them, such as Tab
        // moving the focus; unknown keys returned earlier and keep their browser function.
        return EM_TRUE;
    }

    // Once the focus is gone, key releases go elsewhere, so whatever is held is let go now rather
    // than staying down.
    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
        static_cast<BrowserInputSource*>(self)->ReleaseEverything();
        return EM_FALSE;
    }
};

}  // namespace

std::unique_ptr<DeviceInputSource> DeviceInputSource::Create(Window& window) {
    return std::make_unique<BrowserInputSource>(window);
}

}  // namespace engine

#endif
