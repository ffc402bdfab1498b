/*
 * Checks the camera's conversions between world, viewport and screen space, and which camera
 * counts as the main one. The fixture sets the screen to 720 by 1280 so that the expected pixels
 * can be worked out by hand, and MakeCamera puts posed and tagged cameras into the fixture's own
 * scene context. Screen x grows to the right and y upwards from the bottom left corner, and z
 * holds the distance ahead of the camera, which is what makes the way back to a world point
 * possible.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "tests/support/SceneContext.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Vector3;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Screen::SetSize(720, 1280); }
    // The screen size is static, so it has to be reset or later tests would inherit it.
    void TearDown() override { engine::Screen::Reset(); }

    Camera* MakeCamera(Vector3 position, Vector3 euler, const char* tag = "MainCamera") {
        engine::GameObject* go = ctx.Make("Camera");
        // The tag goes on before the camera component, so the camera is a candidate for Main()
        // from the moment it exists.
        go->SetTag(tag);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetRotation(Quaternion::Euler(euler));
        return go->AddComponent<Camera>();
    }

    // GoogleTest builds a new fixture for each test, so cameras from one test are not left over in
    // the next.
    test::SceneContext ctx;
};

// Compares axis by axis with an absolute tolerance, so callers choose it to suit pixels, world
// units or unit directions.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, WorldPointsGoToTheScreenAndComeBackThroughTheRayAndTheDepth) {
    struct Pose {
        Vector3 position;
        Vector3 euler;
        bool orthographic;
    };
    // The poses go from a plain view through a steep tilt and a turn about three axes to an
    // orthographic camera, so mistakes in axis order or sign cannot cancel out in all of them.
    const Pose poses[] = {
        {{0, 0, -10}, {0, 0, 0}, false},
        {{0, 9.1f, -7.5f}, {60, 0, 0}, false},
        {{3, 2, 1}, {20, -35, 10}, false},
        {{0, 10, 0}, {90, 0, 0}, true},
    };
    // Offsets right, up and ahead of the camera, so that every point is in view whatever the pose.
    const Vector3 offsets[] = {{0, 0, 5}, {1.5f, 0.5f, 2}, {-4, 0, 30}, {2, -1, 0.5f}};
    for (const Pose& pose : poses) {
        Camera* camera = MakeCamera(pose.position, pose.euler);
        camera->orthographic = pose.orthographic;
        const engine::Transform* t = camera->GetTransform();
        for (const Vector3& o : offsets) {
            // The point is built along the camera's own axes, so its depth is known beforehand:
            // offset {1.5, 0.5, 2} must give a screen z of 2 in any pose.
            const Vector3 p = pose.position + t->Right() * o.x + t->Up() * o.y + t->Forward() * o.z;
            SCOPED_TRACE(testing::Message() << "camera at " << pose.position << " point " << p);
            const Vector3 screen = camera->WorldToScreenPoint(p);
            EXPECT_NEAR(screen.z, o.z, 1e-4f) << "z is the distance ahead of the camera";
            ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-3f);
            const engine::Ray ray = camera->ScreenPointToRay(screen);
            // The ray starts on the near plane, so an offset's z must exceed the near clip
            // distance or this vector would point backwards.
            const Vector3 toPoint = p - ray.Origin();
            // Two unit vectors have a dot product of 1 only when they point the same way, which
            // tests the direction without the distance.
            EXPECT_NEAR(Vector3::Dot(toPoint.Normalized(), ray.Direction()), 1.0f, 1e-5f) << "the ray passes the point";
            // Undoing the camera's rotation puts the ray's start into camera axes, where z is the
            // distance ahead.
            const Vector3 local = Quaternion::Inverse(camera->GetTransform()->Rotation()) *
                                  (ray.Origin() - camera->GetTransform()->Position());
            EXPECT_NEAR(local.z, camera->nearClipPlane, 1e-4f) << "the ray starts on the near plane";
        }
        engine::DestroyImmediate(camera->GetGameObject());
    }
}

TEST_F(CameraTest, ThePointAheadIsTheScreenCentreAndScreenAxesFollowTheCamera) {
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    // The middle of 720 by 1280 is (360, 640), and the camera at z = -10 is 10 away from the
    // origin.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {360, 640, 10}, 1e-3f);
    const Vector3 right = camera->WorldToScreenPoint({1, 0, 0});
    const Vector3 up = camera->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 360.0f);
    EXPECT_NEAR(right.y, 640.0f, 1e-3f);
    EXPECT_GT(up.y, 640.0f);
    // The top edge of the view at distance d is d * tan(fov / 2) above the centre.
    const float top = 10.0f * std::tan(30.0f * engine::Mathf::Deg2Rad);
    // The 30 degrees are half of a 60 degree vertical field of view, so this relies on the
    // camera's default. Here top is about 5.77.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, top, 0}).y, 1280.0f, 1e-2f);
    // Half the width is half the height times the aspect: 5.77 * 720 / 1280 is about 3.25, which
    // lands on the right edge.
    EXPECT_NEAR(camera->WorldToScreenPoint({top * 720.0f / 1280.0f, 0, 0}).x, 720.0f, 1e-2f);
    ExpectNear(camera->ScreenPointToRay({360, 640, 0}).Direction(), Vector3::Forward(), 1e-6f);
}

TEST_F(CameraTest, ViewportPointsSpanTheCameraRectangle) {
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    // The vector holds x, y, width and height as fractions of the screen: the rectangle starts at
    // pixel (360, 320) and is 360 by 640 pixels.
    camera->viewportRect = engine::Vector4(0.5f, 0.25f, 0.5f, 0.5f);
    EXPECT_EQ(camera->PixelWidth(), 360);
    EXPECT_EQ(camera->PixelHeight(), 640);
    EXPECT_FLOAT_EQ(camera->Aspect(), 360.0f / 640.0f);
    ExpectNear(camera->ViewportToScreenPoint({0, 0, 3}), {360, 320, 3}, 1e-4f);
    ExpectNear(camera->ViewportToScreenPoint({1, 1, 3}), {720, 960, 3}, 1e-4f);
    // (540 - 360) / 360 and (640 - 320) / 640 both give 0.5; the depth passes through unchanged.
    ExpectNear(camera->ScreenToViewportPoint({540, 640, 2}), {0.5f, 0.5f, 2}, 1e-6f);
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10}, 1e-5f);
}

TEST_F(CameraTest, TheAspectFollowsTheScreenAndTinyScreensStayFinite) {
    Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    engine::Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1920.0f / 1080.0f);
    // A size of zero is raised to 1 by 1, which keeps the aspect from dividing by zero.
    engine::Screen::SetSize(0, 0);
    EXPECT_EQ(engine::Screen::Width(), 1);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.0f);
    const Vector3 p = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), second) << "re-enabling puts a camera last";
    // Deactivating the object takes its camera out just as disabling it does, so `first` is next
    // in line.
    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    engine::DestroyImmediate(first->GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    // `second` still exists but is inactive, so the list leaves it out and only the untagged
    // camera remains.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    EXPECT_EQ(Camera::AllCameras()[0], other);
}

}  // namespace
