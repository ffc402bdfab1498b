// Cost of drawing one 1280 x 720 frame of the standard arena (floor, 6 walls, 5 capsule characters, 6 balls)
// with a little 2D UI, offscreen on the software GL renderer, against a bare GL frame of the same geometry
// drawn with a plain lit shader in the same context. Prints both, their ratio (goal: at most 1.5) and the
// heap allocations of a steady-state frame (goal: 0).
//
//     bench_render [--screenshot=FILE]   also writes one frame of the benchmark scene to FILE
//     bench_render --frames=N --case=plain|sky|bare
//                                        draws just N frames of one case (after 30 unmeasured ones) and
//                                        prints their mean time: for counting a fixed amount of work, e.g.
//                                        with llvmpipe drawing on the calling thread and callgrind counting
//                                        its instructions:
//         LP_NUM_THREADS=0 valgrind --tool=callgrind --smc-check=all-non-file --collect-atstart=no
//             --toggle-collect='*MeasuredFrames*' bench_render --frames=20 --case=plain   (one command line;
//             only the 20 measured frames are counted)

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <imgui/imgui.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/app/FrameLoop.h"
#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/Matrix4.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

// --- allocation counting ------------------------------------------------------------------------------------

// Dear ImGui allocates through its own hooks; count those too.
static void* CountedImGuiAlloc(std::size_t size, void*) {
    // Relaxed order is enough, as the counter is only summed and compared and no other data
    // depends on when the increment is seen.
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
static void CountedImGuiFree(void* p, void*) {
    // Must stay the partner of the malloc in CountedImGuiAlloc, since Prepare hands both to Dear
    // ImGui together. Frees are not counted.
    std::free(p);
}

namespace {

using engine::Color;
using engine::Palette;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;

// Both sides draw at this size: Prepare opens the window with it and the bare frame uses it for
// its viewport, so the two times cover the same number of pixels.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One object of the scene, read both by BuildScene and by the bare frame, so that a change to the
// arena reaches both sides of the ratio. There is no rotation field, and BareFrame::Draw relies on
// that for its normals.
struct Piece {
    PrimitiveType mesh;
    Vector3 position;
    Vector3 scale;
    Color color;
};

// The standard arena: a 12 x 20 floor, four outer walls and two short inner ones, the player and four
// opponents as capsules, six balls.
std::vector<Piece> ArenaPieces() {
    // The list comes to 18 pieces: 1 floor, 6 walls, 5 capsules and 6 balls. BuildScene numbers
    // its objects by their place here, from "Piece 0" to "Piece 17".
    std::vector<Piece> p;
    // For a box mesh one unit high, a centre at -0.1 and a height of 0.2 put the top of the floor
    // at y = 0, where the walls begin (0.75 - 1.5 / 2 = 0).
    p.push_back({PrimitiveType::Box, {0, -0.1f, 0}, {12, 0.2f, 20}, Palette::Floor});
    p.push_back({PrimitiveType::Box, {-6.25f, 0.75f, 0}, {0.5f, 1.5f, 20}, Palette::Wall});
    p.push_back({PrimitiveType::Box, {6.25f, 0.75f, 0}, {0.5f, 1.5f, 20}, Palette::Wall});
    // The end walls are 13 long, not 12, to cover the 0.5 thickness of a side wall at both
    // corners: 12 + 2 * 0.5.
    p.push_back({PrimitiveType::Box, {0, 0.75f, -10.25f}, {13, 1.5f, 0.5f}, Palette::Wall});
    p.push_back({PrimitiveType::Box, {0, 0.75f, 10.25f}, {13, 1.5f, 0.5f}, Palette::Wall});
    p.push_back({PrimitiveType::Box, {-3.5f, 0.5f, 0}, {2, 1, 0.4f}, Palette::Wall});
    p.push_back({PrimitiveType::Box, {3.5f, 0.5f, 0}, {2, 1, 0.4f}, Palette::Wall});
    p.push_back({PrimitiveType::Capsule, {0, 1, -6}, {1, 1, 1}, Palette::PlayerBlue});
    const float opponentX[4] = {-4, -1.5f, 1.5f, 4};
    // The z values alternate 5, 6, 5, 6, which staggers the row.
    for (int i = 0; i < 4; ++i)
        p.push_back({PrimitiveType::Capsule, {opponentX[i], 1, 5.0f + (i % 2)}, {1, 1, 1}, Palette::OpponentOrange});
    const Vector3 balls[6] = {{-2, 0.25f, -2},   {2, 0.25f, -2.5f},   {0, 0.25f, 1.5f},
                              {-4.5f, 0.25f, 2}, {4.5f, 0.25f, 2.5f}, {1, 0.25f, 7}};
    for (const Vector3& b : balls)
        p.push_back({PrimitiveType::Sphere, b, {0.5f, 0.5f, 0.5f}, Palette::Ball});
    return p;
}

// The pose of the camera and the light is shared by BuildScene and BareFrame::Init. Changing it
// here moves both views together, so they go on covering the same pixels.
const Vector3 kCameraPosition(0, 15, -15);
const Vector3 kCameraEuler(48, 0, 0);
const Vector3 kLightEuler(50, -30, 0);

void BuildScene() {
    engine::SceneRuntime::Reset();
    engine::SceneManager::CreateScene("Bench");
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition(kCameraPosition);
    cam->GetTransform()->SetRotation(Quaternion::Euler(kCameraEuler));
    auto* camera = cam->AddComponent<engine::Camera>();
    // Only a starting value: BM_EngineFrame and DrawFixedFrames set the flag again through
    // Camera::Main() before they draw. The background colour below is what shows when they choose
    // SolidColor.
    camera->clearFlags = engine::CameraClearFlags::Skybox;
    camera->backgroundColor = Palette::Sky;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->GetTransform()->SetRotation(Quaternion::Euler(kLightEuler));
    sun->AddComponent<engine::Light>();
    int n = 0;
    for (const Piece& piece : ArenaPieces()) {
        engine::GameObject* go = engine::GameObject::Create("Piece " + std::to_string(n++));
        go->GetTransform()->SetPosition(piece.position);
        go->GetTransform()->SetLocalScale(piece.scale);
        // Mesh, colour and transform all come from the piece, so the engine gets the same input
        // that BareFrame::Draw turns into uniforms.
        go->AddComponent<engine::MeshFilter>()->mesh = piece.mesh;
        go->AddComponent<engine::MeshRenderer>()->material.color = piece.color;
    }
}

// The match UI: a row of hearts over each character, the two scores and the level label.
void DrawUi() {
    using engine::Draw2D;
    // The positions below are written for a screen 720 high and multiplied by this, so at the
    // benchmark's size the factor is exactly 1.
    const float scale = engine::Screen::Height() / 720.0f;
    // Five groups of three hearts make 15 rectangles a frame. At scale 1 the groups start at x =
    // 140, 360, 580, 800 and 1020, and the hearts in a group are 22 apart.
    for (int c = 0; c < 5; ++c) {
        const float x = 140.0f * scale + c * 220.0f * scale;
        for (int h = 0; h < 3; ++h)
            Draw2D::Rect({x + h * 22.0f * scale, 560.0f * scale, 16.0f * scale, 16.0f * scale}, Palette::Heart);
    }
    Draw2D::Text({40 * scale, 700 * scale}, "You 3", 36 * scale, engine::FontStyle::Bold, Palette::PlayerBlue);
    Draw2D::Text({1080 * scale, 700 * scale}, "Them 1", 36 * scale, engine::FontStyle::Bold, Palette::OpponentDeep);
    const char* label = "Level 7";
    // The text is measured first because both the centring and the panel depend on its width. At a
    // screen width of 1280, a label 200 wide starts at x = (1280 - 200) / 2 = 540, and its panel
    // runs from 524 to 756.
    const engine::Vector2 size = Draw2D::MeasureText(label, 48 * scale, engine::FontStyle::Bold);
    const float x = (engine::Screen::Width() - size.x) * 0.5f;
    // The panel reaches 16 past the text on the left and right and 8 above and below. It is issued
    // before the label, which belongs on top of it.
    Draw2D::Rect({x - 16, 620 * scale - size.y - 8, size.x + 32, size.y + 16}, Palette::Panel);
    Draw2D::Text({x, 620 * scale}, label, 48 * scale, engine::FontStyle::Bold, Palette::TextLight);
}

// --- the bare reference frame ----------------------------------------------------------------------------

const char* const kBareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormal;
out vec3 vNormal;
void main() {
    vNormal = uNormal * aNormal;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// A face turned away from the light keeps 0.4 of its colour, one facing it gets all of it, and one
// with d = 0.5 gets 0.4 + 0.6 * 0.5 = 0.7. The normal is normalised here because the reciprocal
// scales in uNormal change its length.
const char* const kBareFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uToLight;
out vec4 outColor;
void main() {
    float d = max(dot(normalize(vNormal), uToLight), 0.0);
    outColor = vec4(uColor * (0.4 + 0.6 * d), 1.0);
}
)";

// The yardstick for the engine: Init uploads the meshes and fixes the camera and light once, then
// Draw repeats the same plain GL calls for each frame. Init needs a current GL context and a scene
// in which it can create its temporary camera, so Prepare calls it last.
class BareFrame {
public:
    void Init() {
        auto stage = [](GLenum type, const char* src) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        // The uniform locations below are valid only for this program once it is linked, so the
        // lookups have to follow glLinkProgram.
        program = glCreateProgram();
        glAttachShader(program, stage(GL_VERTEX_SHADER, kBareVertex));
        glAttachShader(program, stage(GL_FRAGMENT_SHADER, kBareFragment));
        glLinkProgram(program);
        mvp = glGetUniformLocation(program, "uMvp");
        normal = glGetUniformLocation(program, "uNormal");
        color = glGetUniformLocation(program, "uColor");
        toLight = glGetUniformLocation(program, "uToLight");
        // These are the three shapes that ArenaPieces uses. A new shape there must be added here
        // too, or Draw finds no mesh for it.
        for (PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Capsule, PrimitiveType::Sphere}) {
            auto mesh = engine::PrimitiveMeshes::Create(type);
            Gpu g;
            std::vector<float> data;
            for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
                const Vector3& p = mesh->vertices[i];
                const Vector3& n = mesh->normals[i];
                // Position and normal are interleaved, six floats a vertex. This gives the 24-byte
                // stride and the 12-byte normal offset used below, so the three must change
                // together.
                data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
            }
            glGenVertexArrays(1, &g.vao);
            glBindVertexArray(g.vao);
            GLuint buffers[2];
            glGenBuffers(2, buffers);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(), GL_STATIC_DRAW);
            // The vertex array object records this binding, so it must be made while g.vao is
            // bound. That is why Draw needs to bind only the vertex array.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            // Indices are four bytes each, which matches the GL_UNSIGNED_INT that Draw passes.
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * 4),
                         mesh->triangles.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            // This call ties attribute 0 to the buffer bound to GL_ARRAY_BUFFER at this moment, so
            // the vertex buffer has to be bound before it.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
            g.count = static_cast<GLsizei>(mesh->triangles.size());
            meshes[type] = g;
        }
        pieces = ArenaPieces();
        engine::Screen::SetSize(kWidth, kHeight);
        // A temporary camera supplies the engine's own projection and view matrices, so the bare
        // frame need not rebuild them. Neither this camera nor the one in BuildScene changes the
        // lens settings; if one does, the other must follow or the views differ.
        engine::GameObject* cam = engine::GameObject::Create("Reference Camera");
        cam->GetTransform()->SetPosition(kCameraPosition);
        cam->GetTransform()->SetRotation(Quaternion::Euler(kCameraEuler));
        auto* camera = cam->AddComponent<engine::Camera>();
        viewProj = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
        // Removed at once, after its matrices are copied into viewProj, so that it does not stay
        // behind as a second camera in the scene the engine draws.
        engine::DestroyImmediate(cam);
        // The light shines along its forward axis, while the shader wants the direction towards
        // the light, hence the minus sign. Rotating a unit vector keeps its length at 1, which the
        // shader relies on, as it does not normalise uToLight.
        lightDirection = -(Quaternion::Euler(kLightEuler) * Vector3::Forward());
    }

    void Draw() {
        // Sets the state it depends on anew in each call, because engine frames run in the same
        // context between two calls and may leave other settings.
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.62f, 0.78f, 0.92f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // Clockwise triangles count as front faces here, the opposite of GL's default. With the
        // default, culling would drop the faces that this setting keeps.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(program);
        glUniform3f(toLight, lightDirection.x, lightDirection.y, lightDirection.z);
        for (const Piece& p : pieces) {
            const engine::Matrix4 model = engine::Matrix4::TRS(p.position, Quaternion::Identity(), p.scale);
            const engine::Matrix4 m = viewProj * model;
            // Normals need the inverse transpose of the model matrix, which for a pure scale is
            // just the reciprocals on the diagonal: the floor's (12, 0.2, 20) gives (1/12, 5,
            // 1/20). This holds only while pieces have no rotation and no scale of zero.
            const float n[9] = {1 / p.scale.x, 0, 0, 0, 1 / p.scale.y, 0, 0, 0, 1 / p.scale.z};
            glUniformMatrix4fv(mvp, 1, GL_FALSE, m.m);
            glUniformMatrix3fv(normal, 1, GL_FALSE, n);
            glUniform3f(color, p.color.r, p.color.g, p.color.b);
            // For a shape that Init did not load, operator[] would insert an empty entry with an
            // index count of 0, and the piece would draw nothing.
            const Gpu& g = meshes[p.mesh];
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        }
    }

private:
    // The vertex array carries the buffers and the attribute layout, so these two values are all
    // that Draw needs. The count is in indices, three to a triangle.
    struct Gpu {
        GLuint vao = 0;
        GLsizei count = 0;
    };
    GLuint program = 0;
    GLint mvp = -1, normal = -1, color = -1, toLight = -1;
    std::map<PrimitiveType, Gpu> meshes;
    std::vector<Piece> pieces;
    engine::Matrix4 viewProj;
    Vector3 lightDirection;
};

// --- shared set-up ---------------------------------------------------------------------------------------

struct Bench {
    std::unique_ptr<engine::Window> window;
    BareFrame bare;
    // Set only at the very end of Prepare, so it stays false after a failed set-up and the next
    // caller tries again. The screenshot step in main tests it as well.
    bool ready = false;
};

Bench& TheBench() {
    // Built on the first call and shared by the benchmarks and main, so one window and one scene
    // serve the whole run.
    static Bench bench;
    return bench;
}

bool Prepare(std::string& error) {
    Bench& b = TheBench();
    if (b.ready)
        return true;
    // Has to come before Dear ImGui allocates anything, since memory from one allocator must not
    // be released by another.
    ImGui::SetAllocatorFunctions(CountedImGuiAlloc, CountedImGuiFree);
    engine::Window::Settings settings;
    settings.offscreen = true;
    settings.width = kWidth;
    settings.height = kHeight;
    b.window = engine::Window::Create(settings, error);
    // The test for a null window comes first, so the dereference is reached only when the window
    // exists.
    if (!b.window || !engine::Renderer::Initialise(*b.window, error))
        return false;
    // Registered once, behind the ready check, so the UI is drawn once a frame. Its cost counts
    // towards the engine's time only, as the bare frame draws no UI.
    engine::Systems::Register(engine::SystemPhase::Render, 0, [] { DrawUi(); });
    // The scene comes before bare.Init, because BuildScene resets the scene runtime and Init then
    // creates and destroys its camera in the new scene.
    BuildScene();
    b.bare.Init();
    b.ready = true;
    return true;
}

void EngineFrame() {
    // The fixed step gives each frame the same simulated time, however long the drawing really
    // takes.
    engine::FrameLoop::RunFrame(1.0 / 60.0);
    glFinish();  // software rendering finishes the frame's pixels only when asked
}

// Argument 0: the camera clears to its background colour (the default); 1: it draws the sky gradient.
void BM_EngineFrame(benchmark::State& state) {
    std::string error;
    if (!Prepare(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Both arguments share one scene, so the flag is set on each run and never inherited from the
    // run before.
    engine::Camera::Main()->clearFlags =
        state.range(0) == 0 ? engine::CameraClearFlags::SolidColor : engine::CameraClearFlags::Skybox;
    // Warm-up, so that work done only in the first frames is in neither the allocation count nor
    // the times.
    for (int i = 0; i < 120; ++i)
        EngineFrame();
    // Allocations are counted in a loop of their own, apart from the timed one, so the bare frames
    // and the benchmark library's loop add nothing. Three allocations in the 300 frames would show
    // as 0.01 a frame.
    const long long before = bench::allocations.load();
    constexpr int kCounted = 300;
    for (int i = 0; i < kCounted; ++i)
        EngineFrame();
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations.load() - before) / kCounted;
    // Taken before the timed loop and for the last engine frame only. The bare frame calls GL
    // directly.
    state.counters["draw_calls"] = engine::Renderer::LastDrawCalls();
    state.counters["triangles"] = engine::Renderer::LastTriangles();
    // Each iteration also draws the bare frame right after, so the two are compared under the same load
    // (other work on the machine shifts both alike); the ratio of the summed times is reported.
    double engineSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        // Both intervals end after a glFinish, so each includes its own pixels and none spill into
        // the next. The time the library reports for this benchmark spans both frames, which is
        // why the separate figures go into counters.
        const auto t0 = std::chrono::steady_clock::now();
        EngineFrame();
        const auto t1 = std::chrono::steady_clock::now();
        TheBench().bare.Draw();
        glFinish();
        const auto t2 = std::chrono::steady_clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1000.0;
    state.counters["bare_ms"] = bareSeconds / n * 1000.0;
    // A ratio of sums, not a mean of ratios per frame: 9 ms against 6 ms gives 1.5. It falls back
    // to 0 when no bare time was measured.
    state.counters["ratio"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0;
}

void BM_BareGlFrame(benchmark::State& state) {
    std::string error;
    if (!Prepare(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) {
        TheBench().bare.Draw();
        glFinish();
    }
    for (auto _ : state) {
        TheBench().bare.Draw();
        glFinish();
    }
}

BENCHMARK(BM_BareGlFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Each Arg arrives as state.range(0), so this line makes two benchmarks, plain background and sky
// gradient.
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the mean time per frame of each run so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.iterations > 0 && !r.error_occurred)
                times[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
                    r.GetAdjustedRealTime();
            auto it = r.counters.find("allocs_per_frame");
            // The last run to report this counter wins, so when both arguments run, the figure
            // main prints belongs to argument 1.
            if (it != r.counters.end())
                allocations = it->second.value;
            auto e = r.counters.find("engine_ms");
            auto b = r.counters.find("bare_ms");
            // BM_EngineFrame alone sets both counters, so runs of BM_BareGlFrame pass by here. The
            // key is the argument as text, "0" or "1", which main compares to name the case.
            if (e != r.counters.end() && b != r.counters.end())
                paired[r.run_name.args] = {e->second.value, b->second.value};
        }
    }
    std::map<std::string, double> times;
    std::map<std::string, std::pair<double, double>> paired;  // engine and bare milliseconds by argument
    // Negative means that no run has reported a count, so main can tell that from a measured 0,
    // which it does print.
    double allocations = -1;
};

// The measured frames of --frames, apart and never inlined, so that a profiler can count just them (callgrind's
// --toggle-collect='*MeasuredFrames*').
[[gnu::noinline]] void MeasuredFrames(long frames, bool bare) {
    // Both branches finish their pixels with glFinish, so the whole cost of a frame falls inside
    // this function.
    for (long i = 0; i < frames; ++i) {
        if (bare) {
            TheBench().bare.Draw();
            glFinish();
        } else {
            EngineFrame();
        }
    }
}

// Draws `frames` frames of one case and prints their mean time; 0 on success.
int DrawFixedFrames(long frames, const std::string& which) {
    const bool bare = which == "bare";
    // Checked before Prepare, so a mistyped case ends with status 2 without opening a window.
    // Status 1 is kept for a failed set-up.
    if (!bare && which != "plain" && which != "sky") {
        std::fprintf(stderr, "bench_render: --case must be plain, sky or bare, not \"%s\"\n", which.c_str());
        return 2;
    }
    std::string error;
    if (!Prepare(error)) {
        std::fprintf(stderr, "bench_render: no GL context: %s\n", error.c_str());
        return 1;
    }
    engine::Camera::Main()->clearFlags =
        which == "sky" ? engine::CameraClearFlags::Skybox : engine::CameraClearFlags::SolidColor;
    for (int i = 0; i < 30; ++i) {  // shaders compiled, buffers made: the steady state
        if (bare) {
            TheBench().bare.Draw();
            glFinish();
        } else {
            EngineFrame();
        }
    }
    // The last warm-up frame ended with glFinish, so none of its drawing is left to run inside the
    // measured time.
    const auto t0 = std::chrono::steady_clock::now();
    MeasuredFrames(frames, bare);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // With --frames=0 nothing is drawn and the mean is printed as 0, which avoids dividing by
    // zero.
    std::printf("%s: %ld frames, %.3f ms a frame\n", which.c_str(), frames,
                frames > 0 ? seconds / static_cast<double>(frames) * 1000.0 : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string screenshot;
    std::string which;
    long frames = -1;
    // Collects what is not one of this program's own options. The program name matches no prefix
    // and so stays first, where the benchmark library expects it.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
            screenshot = argv[i] + 13;
        } else if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            char* end = nullptr;
            frames = std::strtol(argv[i] + 9, &end, 10);
            // Refuses an empty value (strtol stops where it started), trailing characters as in
            // "20x", and negative numbers. This leaves -1 free to mean that the option was not
            // given.
            if (end == argv[i] + 9 || *end != '\0' || frames < 0) {
                std::fprintf(stderr, "bench_render: --frames wants a whole number of frames, not \"%s\"\n",
                             argv[i] + 9);
                return 2;
            }
        } else if (std::strncmp(argv[i], "--case=", 7) == 0) {
            which = argv[i] + 7;
        } else {
            args.push_back(argv[i]);
        }
    }
    // Either option alone is enough to choose this mode: --case=sky draws 100 frames of the sky
    // case, and --frames=20 draws 20 of the plain one. The benchmarks and the screenshot are then
    // skipped.
    if (frames >= 0 || !which.empty()) {
        const int status = DrawFixedFrames(frames >= 0 ? frames : 100, which.empty() ? "plain" : which);
        // The renderer shuts down while the window still exists, because its GL objects can be
        // released only while there is a context.
        engine::Renderer::Shutdown();
        TheBench().window.reset();
        return status;
    }
    int count = static_cast<int>(args.size());
    // Takes the flags it knows out of the list and lowers the count to match, hence the separate
    // variable passed by address.
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Empty when a filter leaves out BM_EngineFrame, and then no ratio is printed. The map's order
    // puts the plain background before the sky.
    for (const auto& [arg, ms] : reporter.paired) {
        std::printf(
            "arena frame %dx%d, %d MSAA samples, %s: engine %.3f ms, bare GL %.3f ms, ratio %.2fx (goal <= "
            "1.5x)\n",
            kWidth, kHeight, TheBench().window ? TheBench().window->MsaaSamples() : 0,
            arg == "0" ? "plain background" : "sky gradient", ms.first, ms.second, ms.first / ms.second);
    }
    if (reporter.allocations >= 0)
        std::printf("heap allocations per steady-state frame: %.2f (goal 0)\n", reporter.allocations);
    // Without a successful Prepare there is no scene to draw, for instance when a filter matched
    // no benchmark.
    if (!screenshot.empty() && TheBench().ready) {
        // The request names a frame by its number, one past the current count, so it must be made
        // before the frames below are run. The picture shows the background of whichever engine
        // case ran last.
        engine::Renderer::RequestScreenshot(screenshot, engine::Time::FrameCount() + 1);
        EngineFrame();
        EngineFrame();
    }
    engine::Renderer::Shutdown();
    TheBench().window.reset();
    return 0;
}
