#include "engine/render/SceneRenderer.h"
#include "engine/render/InterpolatedPose.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDrawBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Wrapped diffuse keeps the shadow side from going flat, a faint sky-ground tint on the ambient gives
// shape to surfaces the sun misses, and a soft highlight makes balls and characters read as round. A gentle
// shoulder rolls bright sunlit colours off below white instead of clipping them flat.
//
// Compiled once per kind of material and mesh (lit or unlit, with or without a texture, bright enough to reach
// the shoulder or not, faceted or not) rather than branching on uniforms: a software renderer runs both sides of
// such a branch for every pixel of the floor.
//
// A faceted mesh (a box: every triangle's corners share one normal) has one normal per face, so the light that
// depends on the normal alone (diffuse and ambient) is the same at every pixel of a triangle: it is worked out
// once per vertex and passed flat. Only the highlight, which follows the view, is left per pixel.
//
// Every mesh is drawn with back faces culled, so each pixel shaded here is on a front face and the normal
// never needs turning round for a back one.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec3 uEye;
out vec3 vToEye;
out vec2 vUv;
#ifdef FACETED
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec3 vNormal;
flat out vec4 vFaceLight;  // ambient plus diffuse, and n.L
#else
out vec3 vNormal;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // The eye minus the point, not the point: it is as linear across a triangle, and saves the pixels the
    // subtraction.
    vToEye = uEye - world.xyz;
#ifdef FACETED
    vec3 n = normalize(uNormalMatrix * aNormal);
    float ndl = dot(n, -uLightDir);
    float diffuse = max((ndl + 0.25) / 1.25, 0.0);
    vNormal = n;
    vFaceLight = vec4(uAmbient * (0.85 + 0.15 * n.y) + uLightColor * diffuse, ndl);
#else
    vNormal = uNormalMatrix * aNormal;
#endif
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
#ifdef FACETED
flat in vec3 vNormal;
flat in vec4 vFaceLight;
#else
in vec3 vNormal;
#endif
in vec3 vToEye;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
    vec4 base = uColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
#ifdef UNLIT
    outColor = base;
#else
    vec3 toLight = -uLightDir;
#ifdef FACETED
    vec3 n = vNormal;
    float ndl = vFaceLight.w;
    vec3 light = vFaceLight.xyz;
#else
    vec3 n = normalize(vNormal);
    float ndl = dot(n, toLight);
    float diffuse = max((ndl + 0.25) / 1.25, 0.0);
    vec3 light = uAmbient * (0.85 + 0.15 * n.y) + uLightColor * diffuse;
#endif
    // The highlight's half vector without building it: n.H = (n.L + n.E) / |L + E|, |L + E|^2 = 2 + 2 L.E.
    vec3 v = vToEye;
    float invDistance = inversesqrt(dot(v, v));
    float ndv = dot(n, v) * invDistance;
    float ldv = dot(toLight, v) * invDistance;
    float h = max((ndl + ndv) * inversesqrt(max(2.0 + 2.0 * ldv, 1e-6)), 0.0);
    // Its 40th power by squaring: pow() is a logarithm and an exponential per pixel.
    float h2 = h * h;
    float h4 = h2 * h2;
    float h8 = h4 * h4;
    float h16 = h8 * h8;
    float h32 = h16 * h16;
    float highlight = h32 * h8 * 0.18 * step(0.0, ndl);
    vec3 color = base.rgb * light + uLightColor * highlight;
#ifdef SHOULDER
    vec3 over = max(color - 0.8, 0.0);
    // 0.2 (1 - e^-x) with x = over / 0.2, e^-x as 1 / (1 + x + x^2/2 + x^3/6): within 2/255 of the exponential
    // over the colours a pixel reaches, for a division instead of three exponentials.
    vec3 x = over * 5.0;
    color = min(color, 0.8) + 0.2 * (1.0 - 1.0 / (1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0)))));
#endif
    outColor = vec4(color, base.a);
#endif
}
)";

// The view direction is worked out per corner and interpolated: the homogeneous far point minus the eye
// scaled by w varies linearly across the screen, so only the normalise is left per pixel. Orthographic cameras
// draw their sky this way, over the whole view.
const char* const kSkyScreenVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vDirection = far.xyz - uEye * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A perspective camera draws the sky as a dome of directions around the eye, pushed to the far plane. Below
// the dome's rim the gradient is flat (the ground haze), which the clear has already filled: a camera looking
// down on the arena shades almost no sky pixel.
const char* const kSkyDomeVertex = R"(#version 330 core
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewRotationProj;
out vec3 vDirection;
void main() {
    vDirection = aDirection;
    gl_Position = (uViewRotationProj * vec4(aDirection, 1.0)).xyww;
}
)";

// Flat below y = -1/4 (the ground colour exactly): what the dome leaves out.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
out vec4 outColor;
void main() {
    float y = normalize(vDirection).y;
    float up = clamp(y, 0.0, 1.0);
    float down = clamp(-y * 4.0, 0.0, 1.0);
    vec3 c = y >= 0.0 ? mix(uHorizon, uZenith, up * (2.0 - up)) : mix(uHorizon, uGround, down * (2.0 - down));
    outColor = vec4(c, 1.0);
}
)";

// The dome's rings, in degrees above the horizon. Its vertices lie on the unit sphere, so its faces are part of
// their convex hull around the eye: every direction above the lowest ring's plane meets a face, and the
// directions it misses all point lower than sin(-15 degrees) = -0.259, below where the gradient goes flat.
constexpr float kDomeRings[] = {-15.0f, 0.0f, 30.0f, 60.0f};
constexpr int kDomeSegments = 32;

std::vector<float> DomeDirections() {
    auto direction = [](float elevation, int segment) {
        const float e = elevation * Mathf::Deg2Rad;
        const float a = static_cast<float>(segment) * (2.0f * Mathf::PI / kDomeSegments);
        return Vector3(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
    };
    std::vector<float> out;
    auto add = [&out](const Vector3& v) { out.insert(out.end(), {v.x, v.y, v.z}); };
    constexpr int rings = static_cast<int>(std::size(kDomeRings));
    for (int s = 0; s < kDomeSegments; ++s) {
        for (int r = 0; r + 1 < rings; ++r) {
            const Vector3 a = direction(kDomeRings[r], s), b = direction(kDomeRings[r], s + 1);
            const Vector3 c = direction(kDomeRings[r + 1], s + 1), d = direction(kDomeRings[r + 1], s);
            for (const Vector3& v : {a, b, c, a, c, d})
                add(v);
        }
        add(direction(kDomeRings[rings - 1], s));
        add(direction(kDomeRings[rings - 1], s + 1));
        add(Vector3(0, 1, 0));
    }
    return out;
}

const char* const kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kColorFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform bool uRound;
out vec4 outColor;
void main() {
    vec4 c = vColor;
    if (uRound)
        c.a *= 1.0 - smoothstep(0.55, 1.0, length(vUv * 2.0 - 1.0));
    if (c.a <= 0.004)
        discard;
    outColor = c;
}
)";

// R * S^-1: turns normals with the object and keeps them perpendicular under uneven scale.
void NormalMatrix(const Quaternion& rotation, const Vector3& scale, float out[9]) {
    auto inv = [](float s) { return s != 0.0f ? 1.0f / s : 0.0f; };
    const Vector3 x = rotation * Vector3(inv(scale.x), 0, 0);
    const Vector3 y = rotation * Vector3(0, inv(scale.y), 0);
    const Vector3 z = rotation * Vector3(0, 0, inv(scale.z));
    const float m[9] = {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
    std::copy(m, m + 9, out);
}

void Uniform(GLint location, const Color& c) {
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

void Uniform3(GLint location, const Color& c) {
    glUniform3f(location, c.r, c.g, c.b);
}

}  // namespace

bool SceneRenderer::Init(std::string& outError) {
    if (!InitSky(skyScreen, "sky", kSkyScreenVertex, outError) ||
        !InitSky(skyDome, "sky dome", kSkyDomeVertex, outError))
        return false;
    skyScreen.transform = glGetUniformLocation(skyScreen.id, "uInverseViewProj");
    skyScreen.eye = glGetUniformLocation(skyScreen.id, "uEye");
    skyDome.transform = glGetUniformLocation(skyDome.id, "uViewRotationProj");
    colorProgram = GlDevice::CompileProgram("colour", kColorVertex, kColorFragment, outError);
    if (colorProgram == 0)
        return false;
    for (int variant = 0; variant < kLitVariants; ++variant) {
        const bool unlit = (variant & kUnlitBit) != 0;
        const bool textured = (variant & kTexturedBit) != 0;
        const bool shoulder = (variant & kShoulderBit) != 0;
        const bool faceted = (variant & kFacetedBit) != 0;
        if (unlit && (shoulder || faceted))
            continue;  // unlit colours show as they are
        const std::string defines = std::string("#version 330 core\n") + (unlit ? "#define UNLIT\n" : "") +
                                    (textured ? "#define TEXTURED\n" : "") + (shoulder ? "#define SHOULDER\n" : "") +
                                    (faceted ? "#define FACETED\n" : "");
        const std::string vertex = defines + kLitVertex;
        const std::string fragment = defines + kLitFragment;
        LitProgram& p = lit[variant];
        p.id = GlDevice::CompileProgram("lit", vertex.c_str(), fragment.c_str(), outError);
        if (p.id == 0)
            return false;
        p.model = glGetUniformLocation(p.id, "uModel");
        p.viewProj = glGetUniformLocation(p.id, "uViewProj");
        p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.texture = glGetUniformLocation(p.id, "uTexture");
        p.lightDir = glGetUniformLocation(p.id, "uLightDir");
        p.lightColor = glGetUniformLocation(p.id, "uLightColor");
        p.ambient = glGetUniformLocation(p.id, "uAmbient");
        p.eye = glGetUniformLocation(p.id, "uEye");
    }
    colorViewProj = glGetUniformLocation(colorProgram, "uViewProj");
    colorRound = glGetUniformLocation(colorProgram, "uRound");

    glGenVertexArrays(1, &emptyVao);
    const std::vector<float> dome = DomeDirections();
    domeVertices = static_cast<GLsizei>(dome.size() / 3);
    glGenBuffers(1, &domeVbo);
    glGenVertexArrays(1, &domeVao);
    glBindVertexArray(domeVao);
    glBindBuffer(GL_ARRAY_BUFFER, domeVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.size() * sizeof(float)), dome.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenBuffers(1, &streamVbo);
    glGenVertexArrays(1, &streamVao);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    const GLsizei stride = sizeof(EffectsBatch::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glGenVertexArrays(1, &lineVao);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    const GLsizei lineStride = sizeof(DebugDrawBuffer::LineVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    cameras.reserve(16);
    transparent.reserve(256);
    return true;
}

bool SceneRenderer::InitSky(SkyProgram& sky, const char* what, const char* vertex, std::string& outError) {
    sky.id = GlDevice::CompileProgram(what, vertex, kSkyFragment, outError);
    if (sky.id == 0)
        return false;
    sky.horizon = glGetUniformLocation(sky.id, "uHorizon");
    sky.zenith = glGetUniformLocation(sky.id, "uZenith");
    sky.ground = glGetUniformLocation(sky.id, "uGround");
    return true;
}

void SceneRenderer::Shutdown() {
    for (LitProgram& p : lit)
        glDeleteProgram(p.id);
    glDeleteProgram(skyScreen.id);
    glDeleteProgram(skyDome.id);
    glDeleteProgram(colorProgram);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &domeVao);
    glDeleteBuffers(1, &domeVbo);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteBuffers(1, &streamVbo);
    for (LitProgram& p : lit)
        p = LitProgram();
    current = nullptr;
    skyScreen = skyDome = SkyProgram();
    colorProgram = emptyVao = domeVao = domeVbo = streamVao = lineVao = streamVbo = 0;
    domeVertices = 0;
    streamCapacity = 0;
}

void SceneRenderer::DrawFrame(GpuResources& gpu, int width, int height, bool debug) {
    drawCalls = 0;
    triangles = 0;
    cameras.clear();
    for (Camera* c : Camera::AllCameras()) {
        if (c->IsActiveAndEnabled())
            cameras.push_back(c);
    }
    // Insertion sort: stable like the order cameras came alive in, and unlike std::stable_sort it never
    // asks for a temporary buffer.
    for (std::size_t i = 1; i < cameras.size(); ++i) {
        for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
    }

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (cameras.empty()) {
        // Nothing looks at the scene: show plain black rather than last frame's leftovers.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (Camera* camera : cameras)
        DrawCamera(gpu, *camera, width, height, debug);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void SceneRenderer::DrawCamera(GpuResources& gpu, Camera& camera, int width, int height, bool debug) {
    const Vector4 r = camera.viewportRect;
    const int x = static_cast<int>(r.x * static_cast<float>(width));
    const int y = static_cast<int>(r.y * static_cast<float>(height));
    const int w = std::max(1, static_cast<int>(r.z * static_cast<float>(width)));
    const int h = std::max(1, static_cast<int>(r.w * static_cast<float>(height)));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    const Matrix4 viewProj = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            // The sky is drawn after the solid meshes, on the pixels they left at the far plane only; where its
            // gradient is flat it is this clear. (Clearing colour too also spares a tiled renderer reading the
            // old frame back.)
            const Color ground = SkyColors::Of(bg).ground;
            glClearColor(ground.r, ground.g, ground.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::SolidColor:
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our triangles wind clockwise seen from the front
    glDisable(GL_BLEND);
    SetCameraUniforms(camera, viewProj);

    const Vector3 eye = camera.GetTransform()->Position();
    transparent.clear();
    for (MeshRenderer* renderer : MeshRenderer::All()) {
        if (renderer->material.color.a < 0.999f) {
            if (transparent.size() < transparent.capacity()) {
                const float d = (renderer->GetTransform()->Position() - eye).SqrMagnitude();
                transparent.push_back({renderer, d});
            }
            continue;
        }
        DrawMesh(gpu, *renderer);
    }
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(camera, viewProj);
        glEnable(GL_CULL_FACE);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::sort(transparent.begin(), transparent.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    for (const Transparent& t : transparent)
        DrawMesh(gpu, *t.renderer);

    const Transform* ct = camera.GetTransform();
    effects.Begin(eye, ct->Right(), ct->Up());
    effects.CollectSceneEffects();
    DrawEffects(viewProj);

    if (debug)
        DrawDebug(gpu, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

SceneRenderer::SkyColors SceneRenderer::SkyColors::Of(const Color& background) {
    SkyColors c;
    c.horizon = background;
    c.zenith = Color::Lerp(background, Color(0.3f, 0.5f, 0.86f, 1.0f), 0.65f);
    // The game's camera looks down on the arena, so most of what shows around it is below the horizon: a
    // light haze there keeps the frame clean instead of muddy.
    c.ground = Color::Lerp(background, Color::White(), 0.18f);
    return c;
}

void SceneRenderer::DrawSky(const Camera& camera, const Matrix4& viewProj) {
    const SkyColors colors = SkyColors::Of(camera.backgroundColor);
    // At the far plane and tested against the depth of what was drawn: a covered pixel is never shaded, which
    // on a software renderer saves a full-screen pass where the arena fills the view.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    current = nullptr;
    const SkyProgram& sky = camera.orthographic ? skyScreen : skyDome;
    glUseProgram(sky.id);
    Uniform3(sky.horizon, colors.horizon);
    Uniform3(sky.zenith, colors.zenith);
    Uniform3(sky.ground, colors.ground);
    if (camera.orthographic) {
        glUniformMatrix4fv(sky.transform, 1, GL_FALSE, viewProj.Inverse().m);
        const Vector3 eye = camera.GetTransform()->Position();
        glUniform3f(sky.eye, eye.x, eye.y, eye.z);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
        // Directions only: the view without its translation.
        Matrix4 rotation = camera.WorldToCameraMatrix();
        rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
        glUniformMatrix4fv(sky.transform, 1, GL_FALSE, (camera.ProjectionMatrix() * rotation).m);
        glBindVertexArray(domeVao);
        glDrawArrays(GL_TRIANGLES, 0, domeVertices);
    }
    ++drawCalls;
    glDepthMask(GL_TRUE);
}

void SceneRenderer::SetCameraUniforms(const Camera& camera, const Matrix4& viewProj) {
    const Vector3 eye = camera.GetTransform()->Position();
    Vector3 direction = RenderSettings::DefaultLightDirection();
    Color light = RenderSettings::DefaultLightColor();
    if (const Light* sun = Light::Main()) {
        direction = sun->Direction();
        light = sun->color * sun->intensity;
    }
    // Each variant keeps its own uniforms: set the camera's in all of them once, so a draw only switches.
    for (const LitProgram& p : lit) {
        if (p.id == 0)
            continue;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(p.eye, eye.x, eye.y, eye.z);
        glUniform3f(p.lightDir, direction.x, direction.y, direction.z);
        Uniform3(p.lightColor, light);
        Uniform3(p.ambient, RenderSettings::AmbientColor());
        glUniform1i(p.texture, 0);
    }
    current = nullptr;
    glActiveTexture(GL_TEXTURE0);
    const Color ambient = RenderSettings::AmbientColor();
    brightest = Vector3(ambient.r + light.r, ambient.g + light.g, ambient.b + light.b);
    highlightPeak = Vector3(light.r, light.g, light.b) * kHighlightStrength;
}

bool SceneRenderer::ReachesShoulder(const Color& color) const {
    // The most a lit pixel of this colour can be: full ambient and diffuse plus the highlight's peak (a texture
    // only darkens). Below the knee the shoulder leaves colours exactly as they are.
    const float knee = kShoulderKnee - 0.01f;
    return color.r * brightest.x + highlightPeak.x > knee || color.g * brightest.y + highlightPeak.y > knee ||
           color.b * brightest.z + highlightPeak.z > knee;
}

const SceneRenderer::LitProgram& SceneRenderer::Use(const Material& material, bool textured, bool faceted) {
    const bool shoulder = !material.unlit && ReachesShoulder(material.color);
    const LitProgram& p = lit[material.unlit ? kUnlitBit | (textured ? kTexturedBit : 0)
                                             : (textured ? kTexturedBit : 0) | (shoulder ? kShoulderBit : 0) |
                                                   (faceted ? kFacetedBit : 0)];
    if (current != &p) {
        glUseProgram(p.id);
        current = &p;
    }
    return p;
}

void SceneRenderer::DrawMesh(GpuResources& gpu, MeshRenderer& renderer) {
    MeshFilter* filter = renderer.Filter();
    Mesh* mesh = filter != nullptr ? filter->GetMesh() : nullptr;
    if (mesh == nullptr)
        return;
    const GpuResources::MeshSlot& slot = gpu.Mesh(*mesh, renderer.meshSlot, &renderer);
    if (slot.indexCount == 0)
        return;
    const Transform* t = renderer.GetTransform();
    Vector3 position;
    Quaternion rotation;
    InterpolatedPose::Of(*t, position, rotation);
    const Vector3 scale = t->LossyScale();
    GLuint texture = 0;
    if (renderer.material.texture)
        texture = gpu.Texture(*renderer.material.texture, renderer.textureSlot);
    DrawWithMaterial(slot, rotation, scale, Matrix4::TRS(position, rotation, scale), renderer.material, texture);
}

void SceneRenderer::DrawWithMaterial(const GpuResources::MeshSlot& mesh, const Quaternion& rotation,
                                     const Vector3& scale, const Matrix4& model, const Material& material,
                                     GLuint texture) {
    const LitProgram& p = Use(material, texture != 0, mesh.faceted);
    float normal[9];
    NormalMatrix(rotation, scale, normal);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, normal);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
    Uniform(p.color, material.color);
    if (texture != 0)
        glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    triangles += mesh.indexCount / 3;
}

void SceneRenderer::StreamVertices(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    if (bytes > streamCapacity) {
        streamCapacity = std::max(bytes, streamCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for the previous draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void SceneRenderer::DrawEffects(const Matrix4& viewProj) {
    const auto& ribbons = effects.RibbonVertices();
    const auto& particles = effects.Vertices();
    if (ribbons.empty() && particles.empty())
        return;
    glUseProgram(colorProgram);
    current = nullptr;
    glUniformMatrix4fv(colorViewProj, 1, GL_FALSE, viewProj.m);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(streamVao);
    if (!ribbons.empty()) {
        glUniform1i(colorRound, 0);
        StreamVertices(ribbons.data(), ribbons.size() * sizeof(EffectsBatch::Vertex));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbons.size()));
        ++drawCalls;
    }
    if (!particles.empty()) {
        glUniform1i(colorRound, 1);
        StreamVertices(particles.data(), particles.size() * sizeof(EffectsBatch::Vertex));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particles.size()));
        ++drawCalls;
    }
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawDebug(GpuResources& gpu, const Matrix4& viewProj) {
    const DebugDrawBuffer& buffer = DebugDrawBuffer::Get();
    if (!buffer.solids.empty()) {
        glDepthMask(GL_TRUE);
        for (const DebugDrawBuffer::Solid& s : buffer.solids) {
            Mesh* mesh = PrimitiveMeshes::Get(s.sphere ? PrimitiveType::Sphere : PrimitiveType::Box).get();
            int hint = -1;
            const GpuResources::MeshSlot& slot = gpu.Mesh(*mesh, hint, nullptr);
            // Unlit: a debug shape must read as its colour whichever way it faces the light.
            Material m;
            m.color = s.color;
            m.unlit = true;
            DrawWithMaterial(slot, Quaternion::Identity(), s.size,
                             Matrix4::TRS(s.center, Quaternion::Identity(), s.size), m, 0);
        }
        glDepthMask(GL_FALSE);
    }
    if (!buffer.lines.empty()) {
        glUseProgram(colorProgram);
        current = nullptr;
        glUniformMatrix4fv(colorViewProj, 1, GL_FALSE, viewProj.m);
        glUniform1i(colorRound, 0);
        glBindVertexArray(lineVao);
        StreamVertices(buffer.lines.data(), buffer.lines.size() * sizeof(DebugDrawBuffer::LineVertex));
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(buffer.lines.size()));
        ++drawCalls;
    }
}

}  // namespace engine
