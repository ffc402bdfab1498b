/*
 * Renders small scenes into an offscreen window and judges them by the colours of their pixels. A
 * typical test opens the window, builds a camera and some objects, lets Capture step the scene
 * until the wanted frame is on disk, and reads the decoded picture back. Extra 2D and debug
 * drawing goes through one function that is kept for the whole process and called in the render
 * phase, so it is cleared after each test. The last test needs just a window and looks at its
 * sample count.
 */
#include <algorithm>
#include <cstdlib>
#include <functional>

#include <memory>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/DebugView.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/scene/Systems.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::Color;
using engine::Vector3;

// 2D drawing a test wants in the render phase, between the 3D pass and the 2D layer like the UI's.
std::function<void()>& TestDrawing() {
    static std::function<void()> draw;
    // The system is registered a single time per process and looks at `draw` whenever it runs.
    // Tests swap the function behind it; registering again for each test would draw things several
    // times.
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Systems::Register(engine::SystemPhase::Render, 0, [] {
            if (draw)
                draw();
        });
    }
    return draw;
}

// Channels in 0..255 of a decoded screenshot pixel, origin bottom-left.
struct Rgb {
    int r, g, b;
};

// Adding a half before the cast rounds to the nearest value: 0.5 becomes 127.5 + 0.5 = 128, where
// the cast alone would give 127.
Rgb PixelAt(const engine::Texture& image, int x, int y) {
    const Color c = image.GetPixel(x, y);
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

class ScreenshotTest : public test::OffscreenRenderTest {
protected:
    // The drawing function and the debug switch do not belong to the fixture object, so without
    // this reset they would carry over into the next test.
    void TearDown() override {
        TestDrawing() = nullptr;
        engine::DebugView::SetEnabled(false);
        test::OffscreenRenderTest::TearDown();
    }

    // The camera stands 5 units back on the z axis and, left unrotated, looks along +z at the
    // origin, where the tests put their objects. The pointer is returned so that a test can turn
    // the camera or change how it clears.
    engine::Camera* MakeCamera(Color background) {
        engine::GameObject* go = ctx.Make("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition(Vector3(0, 0, -5));
        auto* camera = go->AddComponent<engine::Camera>();
        camera->backgroundColor = background;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        return camera;
    }

    // The box primitive is 1 unit wide, so `size` is the edge length: 2 at the origin gives a cube
    // from -1 to 1 on each axis.
    engine::MeshRenderer* MakeBox(Color color, Vector3 position, float size) {
        engine::GameObject* go = ctx.Make("Box");
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetLocalScale(Vector3::One() * size);
        go->AddComponent<engine::MeshFilter>()->mesh = engine::PrimitiveType::Box;
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->material.color = color;
        return renderer;
    }
};

TEST_F(ScreenshotTest, ARedBoxOnBlueWithAWhiteRectShowsEachColourWhereItWasDrawn) {
    OpenWindow(160, 120);
    engine::Camera* camera = MakeCamera(Color(0, 0, 1));
    MakeBox(Color(1, 0, 0), Vector3::Zero(), 2.0f);
    // The rect covers x 10 to 40 and y 90 to 110, with y counted from the bottom like the pixels
    // of the picture. So (25, 100) lies inside it and (45, 100) 5 pixels to the right of it.
    TestDrawing() = [] { engine::Draw2D::Rect({10, 90, 30, 20}, Color::White()); };

    auto image = Capture(2, "red-box.png");
    ASSERT_EQ(image->Width(), 160);
    ASSERT_EQ(image->Height(), 120);

    // The origin is straight ahead of the camera and must land in the middle of the window, 160 /
    // 2 and 120 / 2. The colour of the box is then read at that pixel.
    const Vector3 centre = camera->WorldToScreenPoint(Vector3::Zero());
    EXPECT_NEAR(centre.x, 80.0f, 1e-3);
    EXPECT_NEAR(centre.y, 60.0f, 1e-3);
    const Rgb box = PixelAt(*image, 80, 60);
    EXPECT_GT(box.r, 150) << "the lit box is red";
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);

    // The background is a plain clear, so its channels must match exactly, while the box above
    // gets bounds because light changes its brightness.
    for (auto [x, y] : {std::pair{3, 3}, {156, 3}, {156, 116}, {150, 60}}) {
        const Rgb sky = PixelAt(*image, x, y);
        EXPECT_EQ(sky.r, 0) << x << "," << y;
        EXPECT_EQ(sky.g, 0) << x << "," << y;
        EXPECT_EQ(sky.b, 255) << x << "," << y;
    }

    const Rgb rect = PixelAt(*image, 25, 100);
    EXPECT_EQ(rect.r, 255);
    EXPECT_EQ(rect.g, 255);
    EXPECT_EQ(rect.b, 255);
    const Rgb beside = PixelAt(*image, 45, 100);
    EXPECT_EQ(beside.b, 255) << "the rect ends where it was asked to";
    EXPECT_EQ(beside.r, 0);
}

// Lit and unlit, plain and textured materials each have a shader of their own; drawn interleaved, every box
// must still come out in its own colour with the camera's light and place.
TEST_F(ScreenshotTest, EachKindOfMaterialDrawsInItsOwnColourWhateverOrderTheKindsComeIn) {
    OpenWindow(200, 80);
    engine::Camera* camera = MakeCamera(Color(0, 0, 0));
    // All four texels are alike, so neither filtering nor texture coordinates can affect the
    // colour; what is left to check is the product of texture and material.
    auto green = std::make_shared<engine::Texture>(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            green->SetPixel(x, y, Color(0.2f, 1.0f, 0.6f));
    }
    struct Kind {
        float x;
        Color color;
        bool unlit;
        bool textured;
    };
    const Color violet(0.5f, 0.25f, 1.0f);
    // Neighbours differ in kind, and the lit plain red comes back at the end, after the three
    // other kinds have been set up. With 1.2 between the middles and boxes 0.8 wide, a gap of 0.4
    // stays between them.
    const Kind kinds[] = {{-2.4f, Color(1, 0, 0), false, false},
                          {-1.2f, violet, true, false},
                          {0.0f, Color::White(), false, true},
                          {1.2f, violet, true, true},
                          {2.4f, Color(1, 0, 0), false, false}};
    for (const Kind& k : kinds) {
        engine::MeshRenderer* box = MakeBox(k.color, Vector3(k.x, 0, 0), 0.8f);
        box->material.unlit = k.unlit;
        if (k.textured)
            box->material.texture = green;
    }
    auto image = Capture(2, "material-kinds.png");
    // Projects the middle of a box and reads the pixel there, which shows the front face. For the
    // outermost box the ray crosses the front plane z = -0.4 at x = 2.4 * 4.6 / 5 = 2.21, inside
    // its 2.0 to 2.8.
    auto at = [&](float x) {
        const Vector3 p = camera->WorldToScreenPoint(Vector3(x, 0, 0));
        return PixelAt(*image, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    for (float x : {-2.4f, 2.4f}) {
        const Rgb lit = at(x);
        EXPECT_GT(lit.r, 120) << "lit red at " << x;
        EXPECT_LT(lit.g, 60) << x;
        EXPECT_LT(lit.b, 60) << x;
    }
    const Rgb unlit = at(-1.2f);
    // Violet's 0.5 and 0.25 are 127.5 and 63.75 of 255, hence 128 and 64, with 1 allowed for
    // rounding.
    EXPECT_NEAR(unlit.r, 128, 1) << "unlit shows its colour as it is";
    EXPECT_NEAR(unlit.g, 64, 1);
    EXPECT_EQ(unlit.b, 255);
    const Rgb litTextured = at(0.0f);
    EXPECT_GT(litTextured.g, 120) << "white times the green texture, lit";
    // Light changes the brightness but should keep the order of the channels, which comes from the
    // texture: red 0.2, blue 0.6, green 1.0.
    EXPECT_LT(litTextured.r, litTextured.b);
    EXPECT_LT(litTextured.b, litTextured.g);
    const Rgb unlitTextured = at(1.2f);
    // Products of the two colours: 0.5 * 0.2 * 255 = 25.5, 0.25 * 1.0 * 255 = 63.75 and 1.0 * 0.6
    // * 255 = 153.
    EXPECT_NEAR(unlitTextured.r, 26, 1) << "violet times the green texture, unlit";
    EXPECT_NEAR(unlitTextured.g, 64, 1);
    EXPECT_NEAR(unlitTextured.b, 153, 1);
}

TEST_F(ScreenshotTest, AGeneratedMeshWithoutNormalsIsLitAndABrokenOneIsReportedAndSkipped) {
    OpenWindow(80, 60);
    MakeCamera(Color(0, 0, 0));
    // A square facing the camera, wound clockwise as seen from it, with no normals.
    auto square = std::make_shared<engine::Mesh>("square");
    square->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    square->triangles = {0, 1, 2, 0, 2, 3};
    engine::GameObject* good = ctx.Make("Good");
    good->AddComponent<engine::MeshFilter>()->SetMesh(square);
    good->AddComponent<engine::MeshRenderer>()->material.color = Color(0, 1, 0);

    auto broken = std::make_shared<engine::Mesh>("broken");
    // At z = -1 this is nearer to the camera than the square at 0, so anything drawn of it would
    // be in front of the square, not hidden behind it.
    broken->vertices = {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}};
    // Three vertices allow the indices 0 to 2. The bad value 7 stands at position 2 of this list,
    // and the expected message names both numbers.
    broken->triangles = {0, 1, 7};
    engine::GameObject* bad = ctx.Make("Bad");
    bad->AddComponent<engine::MeshFilter>()->SetMesh(broken);
    bad->AddComponent<engine::MeshRenderer>()->material.color = Color(1, 0, 0);

    // Listening starts before the first frame is drawn. Capture then renders several frames up to
    // frame 3, which is what gives the count of one error below its meaning.
    engine::LogCapture log;
    auto image = Capture(3, "generated.png");
    const Rgb centre = PixelAt(*image, 40, 30);
    EXPECT_GT(centre.g, 120) << "lit from the front with computed normals";
    EXPECT_LT(centre.r, 60) << "the broken mesh in front of it is not drawn";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "mesh \"broken\" of Bad: triangle index 2 is 7"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "reported once, not every frame";
}

// A box has one normal per face, so its diffuse and ambient light are worked out per vertex; it must come out
// as it would lit per pixel. The same boxes (turned, stretched, textured, bright enough for the shoulder) are
// drawn once as the primitive and once as a copy with a zero-area triangle of mixed normals, which is lit per
// pixel, and the two pictures compared.
TEST_F(ScreenshotTest, AFacetedMeshIsLitPerFaceExactlyAsItWouldBePerPixel) {
    OpenWindow(160, 120);
    engine::Camera* camera = MakeCamera(Color(0, 0, 0));
    camera->GetTransform()->SetPosition(Vector3(0, 2, -4));
    camera->GetTransform()->SetRotation(engine::Quaternion::Euler(Vector3(25, 0, 0)));
    // Create and not Get, because this mesh is changed below and Get hands out one that is shared.
    auto smooth = engine::PrimitiveMeshes::Create(engine::PrimitiveType::Box);
    // Taken before the inserts: the new vertices begin at the old size, and the extra triangle has
    // to index from there. Vertices, normals and uv each grow by 3 so that they stay equally long.
    const int first = static_cast<int>(smooth->vertices.size());
    smooth->vertices.insert(smooth->vertices.end(), 3, Vector3::Zero());
    smooth->normals.insert(smooth->normals.end(), {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)});
    smooth->uv.insert(smooth->uv.end(), 3, engine::Vector2(0, 0));
    smooth->triangles.insert(smooth->triangles.end(), {first, first + 1, first + 2});
    auto texture = std::make_shared<engine::Texture>(2, 2);
    // Warm texels on the diagonal and cool ones beside it let the colour change within a face, so
    // the comparison is not limited to evenly coloured faces.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            texture->SetPixel(x, y, x == y ? Color(1, 0.9f, 0.7f) : Color(0.5f, 0.6f, 1.0f));
    }
    struct Box {
        Vector3 position, euler, scale;
        Color color;
        bool textured;
    };
    const Box boxes[] = {{{-2.5f, 0, 0}, {0, 30, 0}, {1, 1, 1}, Color(0.9f, 0.2f, 0.2f), false},
                         {{0, -0.5f, 1}, {0, 0, 0}, {6, 0.2f, 4}, Color(0.93f, 0.91f, 0.87f), false},
                         {{0, 0.6f, 0}, {20, -40, 10}, {1.5f, 0.6f, 0.8f}, Color::White(), true},
                         {{2.5f, 0, 0}, {-15, 70, 0}, {0.7f, 1.4f, 0.7f}, Color(0.2f, 0.5f, 0.95f), false}};
    std::vector<engine::GameObject*> faceted, perPixel;
    for (const Box& b : boxes) {
        // Both versions of a box stand in the same place, so they must not be active together in a
        // picture. The two lists let the test switch one whole group off and the other on.
        for (bool copy : {false, true}) {
            engine::GameObject* go = ctx.Make(copy ? "Per-pixel box" : "Faceted box");
            go->GetTransform()->SetPosition(b.position);
            go->GetTransform()->SetRotation(engine::Quaternion::Euler(b.euler));
            go->GetTransform()->SetLocalScale(b.scale);
            auto* filter = go->AddComponent<engine::MeshFilter>();
            if (copy)
                filter->SetMesh(smooth);
            else
                filter->mesh = engine::PrimitiveType::Box;
            auto* renderer = go->AddComponent<engine::MeshRenderer>();
            renderer->material.color = b.color;
            if (b.textured)
                renderer->material.texture = texture;
            (copy ? perPixel : faceted).push_back(go);
        }
    }
    for (engine::GameObject* go : perPixel)
        go->SetActive(false);
    // The frame counter runs on between captures, so the test asks for a frame counted from the
    // current one instead of a fixed number.
    auto perFace = Capture(engine::Time::FrameCount() + 1, "faceted.png");
    for (engine::GameObject* go : faceted)
        go->SetActive(false);
    for (engine::GameObject* go : perPixel)
        go->SetActive(true);
    auto reference = Capture(engine::Time::FrameCount() + 1, "per-pixel.png");
    int worst = 0, lit = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            const Rgb a = PixelAt(*perFace, x, y);
            const Rgb b = PixelAt(*reference, x, y);
            // Keeps the largest difference of a single channel over the whole picture, so one
            // wrong pixel is enough to fail and cannot be averaged away.
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            lit += a.r + a.g + a.b > 0 ? 1 : 0;
        }
    }
    // Two black pictures would match as well, so more than 19200 / 5 = 3840 pixels must show
    // something.
    EXPECT_GT(lit, 160 * 120 / 5) << "the boxes fill a good part of the picture";
    EXPECT_LE(worst, 1) << "lit per face, a box differs from its per-pixel picture by " << worst << "/255";
}

// The sky is shaded only where its gradient is not flat, the rest is the clear: whichever way the camera looks
// (level, up, down as the game's does, rolled, or orthographic), every pixel must show the gradient of its own
// view direction.
TEST_F(ScreenshotTest, TheSkyShowsTheGradientOfEachPixelsViewDirectionWhereverTheCameraLooks) {
    struct View {
        const char* name;
        Vector3 euler;
        bool orthographic;
    };
    const View views[] = {{"level", {0, 20, 0}, false},         {"looking-up", {-60, 0, 0}, false},
                          {"looking-down", {48, 0, 0}, false},  {"rolled", {-10, 0, 35}, false},
                          {"straight-down", {90, 0, 0}, false}, {"orthographic", {15, 0, 0}, true}};
    // One window and one camera serve all the views; a view changes just the projection and the
    // rotation and then captures a new frame.
    OpenWindow(96, 64);
    engine::Camera* camera = MakeCamera(engine::Palette::Sky);
    camera->clearFlags = engine::CameraClearFlags::Skybox;
    const Color horizon = engine::Palette::Sky;
    // The end colours of the gradient, mixed here from the horizon colour independently of the
    // renderer. They have to change together with the sky's own colours.
    const Color zenith = Color::Lerp(horizon, Color(0.3f, 0.5f, 0.86f, 1.0f), 0.65f);
    const Color ground = Color::Lerp(horizon, Color::White(), 0.18f);
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        camera->orthographic = view.orthographic;
        camera->GetTransform()->SetRotation(engine::Quaternion::Euler(view.euler));
        auto image = Capture(engine::Time::FrameCount() + 1, std::string("sky-") + view.name + ".png");
        const Vector3 eye = camera->GetTransform()->Position();
        int worst = 0;
        // Steps of 3 and 5 pixels give 22 rows of 20 samples, 440 per view, and still reach the
        // last row and the last column.
        for (int y = 0; y < 64; y += 3) {
            for (int x = 0; x < 96; x += 5) {
                // The added halves aim at the middle of the pixel, while PixelAt takes the whole
                // numbers. Without them the direction would be that of the pixel's corner.
                const Vector3 far = camera->ScreenToWorldPoint(Vector3(x + 0.5f, y + 0.5f, camera->farClipPlane));
                // The direction runs from the eye to the far plane in both projections, so under
                // the orthographic camera it varies across the picture too.
                const float up = (far - eye).Normalized().y;
                // Above the horizon the blend ends straight up; below it runs four times as fast
                // and is complete at up = -0.25, beyond which the ground colour is flat.
                const float t = up >= 0 ? std::min(up, 1.0f) : std::min(-up * 4.0f, 1.0f);
                // t * (2 - t) starts fast and levels off: t = 0.5 is already 0.75 of the way. So
                // up = 0.5 and up = -0.125 both give 0.75, towards zenith and ground.
                const Color c = Color::Lerp(horizon, up >= 0 ? zenith : ground, t * (2.0f - t));
                const Rgb got = PixelAt(*image, x, y);
                worst = std::max({worst, std::abs(got.r - static_cast<int>(c.r * 255 + 0.5f)),
                                  std::abs(got.g - static_cast<int>(c.g * 255 + 0.5f)),
                                  std::abs(got.b - static_cast<int>(c.b * 255 + 0.5f))});
            }
        }
        EXPECT_LE(worst, 1) << "the sky is off its gradient by " << worst << "/255 somewhere";
    }
}

TEST_F(ScreenshotTest, AScreenshotOfAFolderThatDoesNotExistIsAClearErrorAndNoFile) {
    OpenWindow(64, 48);
    engine::LogCapture log;
    bool told = false;
    std::string error;
    EXPECT_FALSE(
        engine::Renderer::RequestScreenshot("/nonexistent-folder/shot.png", 1, [&](bool ok, const std::string& e) {
            told = !ok;
            error = e;
        }));
    // No frame has been stepped since the request, so the callback must have run before
    // RequestScreenshot returned.
    EXPECT_TRUE(told);
    EXPECT_NE(error.find("cannot write the screenshot /nonexistent-folder/shot.png"), std::string::npos) << error;
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent-folder/shot.png"));
    EXPECT_EQ(engine::Renderer::PendingScreenshots(), 0);

    // RenderTempDir creates the folder, so this path exists and is refused for being a folder. No
    // callback is passed here; the return value and the log carry the failure.
    const std::string folder = test::RenderTempDir().string();
    EXPECT_FALSE(engine::Renderer::RequestScreenshot(folder, 1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is a folder"));
}

TEST_F(ScreenshotTest, TinyWindowsRenderWithoutTrouble) {
    // A size of 0 must be raised to 1, as the checks against std::max(1, ...) expect; the long
    // thin windows test extreme proportions.
    for (auto [w, h] : {std::pair{1, 1}, {0, 0}, {3, 200}, {200, 2}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        OpenWindow(w, h);
        MakeCamera(Color(0, 1, 0));
        MakeBox(Color(1, 0, 0), Vector3::Zero(), 1.0f);
        TestDrawing() = [] { engine::Draw2D::Text({0, 10}, "tiny", 24, engine::FontStyle::Bold, Color::White()); };
        auto image = Capture(engine::Time::FrameCount() + 1, "tiny.png");
        EXPECT_EQ(image->Width(), std::max(1, w));
        EXPECT_EQ(image->Height(), std::max(1, h));
        EXPECT_EQ(engine::Screen::Width(), std::max(1, w));
        // OpenWindow initialises the renderer anew in each round, so the old one is shut down
        // first, and before its window goes. TearDown calls Shutdown once more after the last
        // round.
        engine::Renderer::Shutdown();
        window.reset();
    }
}

TEST_F(ScreenshotTest, TheDebugViewDrawsDebugShapesOnlyWhileItIsOn) {
    OpenWindow(320, 240);
    MakeCamera(Color(0, 0, 0));
    TestDrawing() = [] {
        engine::DebugDraw::SetColor(Color(0, 1, 0));
        engine::DebugDraw::Cube(Vector3::Zero(), Vector3::One() * 2.0f);
    };
    // Frame 1 and not frame 0: a shape added in frame 0 could not show before the next frame, so a
    // picture of the first frame would prove nothing.
    auto off = Capture(1, "debug-off.png");
    // The cube covers the middle of the view; the overlay panel sits at the top-left, above this point.
    EXPECT_EQ(PixelAt(*off, 160, 80).g, 0) << "nothing while the debug view is off";

    engine::DebugView::SetEnabled(true);
    // Shapes are collected from the start of the frame; this test adds its own in the render phase, which
    // is after the 3D pass, so they show in the next frame.
    auto on = Capture(engine::Time::FrameCount() + 2, "debug-on.png");
    EXPECT_EQ(PixelAt(*on, 160, 80).g, 255);
    // Rows count from the bottom, so y = 228 in a window 240 high is 12 pixels below the top edge.
    const Rgb panel = PixelAt(*on, 12, 228);
    EXPECT_GT(panel.r + panel.g + panel.b, 0) << "the overlay panel shows at the top-left";
}

}  // namespace

// A CPU renderer pays for every sample itself, so a window gets multisampling there only when asked for it;
// on a GPU it keeps the samples it asked for.
TEST(WindowMultisampling, ASoftwareRendererDrawsWithoutSamplesUnlessTheyAreAskedForThere) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Window::Settings settings;
    settings.offscreen = true;
    settings.width = 64;
    settings.height = 64;
    std::string error;
    auto window = engine::Window::Create(settings, error);
    ASSERT_NE(window, nullptr) << error;
    // This searches the libraries that are loaded at the time of the call, so it has to come after
    // the window whose context brings the driver in.
    test::KeepGlDriverLoaded();
    // The kind of renderer depends on the machine, so it is asked for at run time and the test
    // checks the rule that applies there.
    const bool software = window->SoftwareRenderer();
    if (software)
        EXPECT_EQ(window->MsaaSamples(), 0);
    else
        EXPECT_EQ(window->MsaaSamples(), settings.msaaSamples);
    // Released first, because the assignment below would otherwise create the second window while
    // the first still exists.
    window.reset();

    settings.multisampleInSoftware = true;
    window = engine::Window::Create(settings, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_EQ(window->SoftwareRenderer(), software);
    EXPECT_EQ(window->MsaaSamples(), settings.msaaSamples) << "asked for, a software renderer multisamples too";
}
