/*
 * Feeds finger, mouse, key and focus events by hand into a device input source and checks the
 * input frames it fills. Events gather between two calls of Next, and each call closes one frame,
 * so the tests look at what the source carries over: a release held back by a frame, the identity
 * of a finger, a cancel that shows once. The device is built on an offscreen window that SetUp has
 * to create first.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/DeviceInputSource.h"
#include "engine/platform/Window.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::DeviceInputSource;
using engine::InputFrame;
using engine::KeyCode;
using engine::Vector2;

// The device events both back ends (SDL and the page) turn into, fed straight in.
class FedDevice : public DeviceInputSource {
public:
    explicit FedDevice(engine::Window& window) : DeviceInputSource(window) {}
};

class DeviceInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Window::Settings settings;
        settings.offscreen = true;
        settings.width = 72;
        settings.height = 128;
        std::string error;
        window = engine::Window::Create(settings, error);
        // A fatal failure here leaves SetUp before the null window is dereferenced below, and
        // GoogleTest then skips the test body.
        ASSERT_NE(window, nullptr) << "no offscreen window on this machine: " << error;
        test::KeepGlDriverLoaded();
        device = std::make_unique<FedDevice>(*window);
    }

    // Fills a frame that starts from its defaults, so what is set in it comes from this call. The
    // call also moves the source on: asking twice gives two successive frames, not the same one
    // again.
    InputFrame Next() {
        InputFrame frame;
        device->Fill(frame);
        return frame;
    }

    // Declared before the device, so it is destroyed after the device that was built on it.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<FedDevice> device;
};

TEST_F(DeviceInputSourceTest, a_press_and_release_within_one_frame_show_as_down_for_that_frame_then_up) {
    struct Case {
        const char* what;
        void (*press)(FedDevice&);
        void (*release)(FedDevice&);
    };
    const Case cases[] = {
        {"finger", [](FedDevice& d) { d.FingerDown(41, Vector2(10, 20)); }, [](FedDevice& d) { d.FingerUp(41); }},
        {"left button", [](FedDevice& d) { d.MouseButton(0, true, Vector2(10, 20)); },
         [](FedDevice& d) { d.MouseButton(0, false, Vector2(10, 20)); }},
    };
    for (const Case& c : cases) {
        c.press(*device);
        // Both events arrive before the frame is filled; a source that kept just the latest state
        // would miss the contact.
        c.release(*device);
        const InputFrame first = Next();
        EXPECT_TRUE(first.primary.down) << c.what;
        EXPECT_EQ(first.primary.position, Vector2(10, 20)) << c.what;
        // The delayed release arrives here, which also leaves the shared device with nothing held
        // for the next case.
        EXPECT_FALSE(Next().primary.down) << c.what;
    }
}

TEST_F(DeviceInputSourceTest, a_second_finger_is_its_own_finger_and_lifting_it_leaves_the_first_held) {
    device->FingerDown(100, Vector2(1, 1));
    device->FingerDown(200, Vector2(5, 5));
    device->FingerDown(100, Vector2(1, 1));  // a repeated down of the primary finger adds nothing
    InputFrame frame = Next();
    ASSERT_TRUE(frame.primary.down);
    // The primary finger is not counted here, so two fingers on the screen give a count of 1.
    ASSERT_EQ(frame.fingerCount, 1);
    // The frame's id need not be the device's 200; what matters is that it stays the same while
    // the finger is held.
    const int secondId = frame.fingers[0].id;
    // The second finger moves first, so a move has to find its contact by device id and not by
    // order.
    device->FingerMoved(200, Vector2(6, 7));
    device->FingerMoved(100, Vector2(2, 3));
    frame = Next();
    EXPECT_EQ(frame.primary.position, Vector2(2, 3));
    ASSERT_EQ(frame.fingerCount, 1);
    EXPECT_EQ(frame.fingers[0].id, secondId);
    EXPECT_EQ(frame.fingers[0].position, Vector2(6, 7));
    device->FingerUp(200);
    frame = Next();
    EXPECT_TRUE(frame.primary.down);
    EXPECT_EQ(frame.fingerCount, 0);
}

TEST_F(DeviceInputSourceTest, losing_the_focus_cancels_every_contact_and_releases_the_keys) {
    device->FingerDown(1, Vector2(1, 1));
    device->FingerDown(2, Vector2(2, 2));
    device->KeyChanged(KeyCode::Space, true);
    device->MouseButton(1, true, Vector2(3, 3));
    InputFrame frame = Next();
    ASSERT_TRUE(frame.Key(KeyCode::Space));
    device->ReleaseEverything();
    frame = Next();
    EXPECT_FALSE(frame.primary.down);
    EXPECT_TRUE(frame.primary.cancelled);
    ASSERT_EQ(frame.fingerCount, 1);
    EXPECT_TRUE(frame.fingers[0].cancelled);
    EXPECT_FALSE(frame.Key(KeyCode::Space));
    EXPECT_FALSE(frame.mouseButtons[1]);
    // A cancel is reported for a single frame, after which the contacts are gone.
    frame = Next();
    EXPECT_FALSE(frame.primary.cancelled);
    EXPECT_EQ(frame.fingerCount, 0);
}

TEST_F(DeviceInputSourceTest, a_key_tapped_within_one_frame_is_held_for_that_frame_only) {
    device->KeyChanged(KeyCode::Return, true);
    device->KeyChanged(KeyCode::Return, false);
    // A press of no key must not disturb the tap of Return waiting to be shown.
    device->KeyChanged(KeyCode::None, true);
    EXPECT_TRUE(Next().Key(KeyCode::Return));
    EXPECT_FALSE(Next().Key(KeyCode::Return));
}

}  // namespace
