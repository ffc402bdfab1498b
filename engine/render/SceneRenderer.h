#pragma once

// Private to engine/render: the 3D pass of every camera.

#include <string>
#include <vector>

#include "engine/render/EffectsBatch.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Matrix4.h"

namespace engine {

class Camera;
class MeshRenderer;
struct Material;
class Mesh;

/// Draws the scene for each live camera in depth order: clear, solid meshes, the sky where they left the far
/// plane, then see-through
/// meshes, particles and ribbons back to front, then the frame's debug drawing.
class SceneRenderer {
public:
    /// Compiles the shaders and makes the buffers; false with a message when the device refuses.
    bool Init(std::string& outError);
    /// Frees the device objects.
    void Shutdown();
    /// Draws every camera into the current framebuffer of `width` x `height` pixels.
    void DrawFrame(GpuResources& gpu, int width, int height, bool debug);

    /// Triangles and draw calls of the last frame (for the benchmark and the debug overlay).
    int LastDrawCalls() const { return drawCalls; }
    int LastTriangles() const { return triangles; }

private:
    struct Transparent {
        MeshRenderer* renderer;
        float distance;
    };
    struct LitProgram {
        GLuint id = 0;
        GLint model = -1, viewProj = -1, normalMatrix = -1, color = -1;
        GLint lightDir = -1, lightColor = -1, ambient = -1, eye = -1, texture = -1;
    };
    struct SkyProgram {
        GLuint id = 0;
        GLint transform = -1, eye = -1, horizon = -1, zenith = -1, ground = -1;
    };
    /// The sky gradient's colours for a camera's background colour (its horizon).
    struct SkyColors {
        Color horizon, zenith, ground;
        static SkyColors Of(const Color& background);
    };
    static constexpr int kUnlitBit = 1;
    static constexpr int kTexturedBit = 2;
    static constexpr int kShoulderBit = 4;
    static constexpr int kFacetedBit = 8;
    static constexpr int kLitVariants = 16;
    /// Where the lit shader's shoulder starts rolling colours off, and its highlight's strength (as in the shader).
    static constexpr float kShoulderKnee = 0.8f;
    static constexpr float kHighlightStrength = 0.18f;

    void DrawCamera(GpuResources& gpu, Camera& camera, int width, int height, bool debug);
    bool InitSky(SkyProgram& sky, const char* what, const char* vertex, std::string& outError);
    void DrawSky(const Camera& camera, const Matrix4& viewProj);
    void SetCameraUniforms(const Camera& camera, const Matrix4& viewProj);
    void DrawMesh(GpuResources& gpu, MeshRenderer& renderer);
    /// The mesh shader for a material of that kind, made current.
    const LitProgram& Use(const Material& material, bool textured, bool faceted);
    /// Whether a lit colour can come out bright enough, under this camera's lights, for the shoulder to change it.
    bool ReachesShoulder(const Color& color) const;
    void DrawWithMaterial(const GpuResources::MeshSlot& mesh, const Quaternion& rotation, const Vector3& scale,
                          const Matrix4& model, const Material& material, GLuint texture);
    void DrawEffects(const Matrix4& viewProj);
    void DrawDebug(GpuResources& gpu, const Matrix4& viewProj);
    void StreamVertices(const void* data, std::size_t bytes);

    LitProgram lit[kLitVariants];
    const LitProgram* current = nullptr;
    Vector3 brightest;      // ambient plus sunlight: what full light multiplies a colour by
    Vector3 highlightPeak;  // the most the highlight adds
    SkyProgram skyScreen;   // orthographic cameras: the whole view
    SkyProgram skyDome;     // perspective cameras: the dome above the haze line
    GLuint domeVao = 0;
    GLuint domeVbo = 0;
    GLsizei domeVertices = 0;
    GLuint colorProgram = 0;
    GLint colorViewProj = -1, colorRound = -1;
    GLuint emptyVao = 0;
    GLuint streamVao = 0;
    GLuint streamVbo = 0;
    std::size_t streamCapacity = 0;
    GLuint lineVao = 0;
    std::vector<Camera*> cameras;
    std::vector<Transparent> transparent;
    EffectsBatch effects;
    int drawCalls = 0;
    int triangles = 0;
};

}  // namespace engine
