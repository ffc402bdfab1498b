/*
 * Holds the OpenGL steps that differ between desktop and WebGL 2 builds, chosen at compile time by
 * __EMSCRIPTEN__. CompileProgram compiles both stages and links them; a failure returns 0 with the
 * driver's log in outError, and the shader objects are deleted on every path. The calls need a
 * current context, and UploadCoverage fills whichever 2D texture is bound.
 */
#include "engine/render/GlDevice.h"

#include <cstring>
#include <vector>

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// The shaders are written once, in GLSL 3.30; WebGL 2 reads them as GLSL ES 3.00, which needs its own first
// line and default precisions and otherwise accepts what the shaders use.
std::string ForWebGl(const char* source) {
    constexpr const char* kDesktopHeader = "#version 330 core\n";
    const std::size_t headerLength = std::strlen(kDesktopHeader);
    // Only white space and comments may come before #version, so the desktop line is cut off and
    // the ES one takes its place; a source without exactly that line is kept whole.
    const bool hasHeader = std::strncmp(source, kDesktopHeader, headerLength) == 0;
    return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") +
           (hasHeader ? source + headerLength : source);
}
#endif

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 when there is no log. For "bad"
    // plus a newline it is 5, and the loop below trims the zero and the newline to leave "bad".
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

GLuint CompileStage(GLenum stage, const char* source, const char* what, std::string& outError) {
    GLuint shader = glCreateShader(stage);
#ifdef __EMSCRIPTEN__
    const std::string translated = ForWebGl(source);
    source = translated.c_str();
#endif
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        outError = std::string("the ") + what + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint GlDevice::CompileProgram(const char* what, const char* vertexSource, const char* fragmentSource,
                                std::string& outError) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, what, outError);
    if (vs == 0)
        return 0;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, what, outError);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it, and GL frees it once the program is gone, so the
    // linked program keeps working and the caller has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        outError = std::string("the ") + what + " shader does not link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool GlDevice::CheckVersion(std::string& outError) {
#ifdef __EMSCRIPTEN__
    // The window asked for WebGL 2 and got it, or there would be no context: the browser says which.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr || std::strstr(version, "WebGL 2") == nullptr) {
        outError = "the renderer needs WebGL 2, but the browser offers " + Describe();
        return false;
    }
    return true;
#else
    // Epoxy packs the version as ten times the major number plus the minor: 3.3 is 33 and 4.6 is
    // 46.
    const int version = epoxy_gl_version();
    if (version >= 33 && !epoxy_is_desktop_gl()) {
        outError = "the OpenGL context is OpenGL ES, not desktop OpenGL 3.3";
        return false;
    }
    if (version < 33) {
        outError = "the renderer needs OpenGL 3.3, but the context offers " + Describe();
        return false;
    }
    return true;
#endif
}

std::string GlDevice::Describe() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version != nullptr ? version : "?") + " | " + (renderer != nullptr ? renderer : "?");
}

void GlDevice::UploadCoverage(int width, int height, const unsigned char* pixels) {
    // Rows are packed at one byte per pixel, while GL by default starts each row on a multiple of
    // 4 bytes: at width 5 it would step 8 bytes per row and skew the image. The setting stays in
    // the context after this call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    // WebGL has no texture swizzle: spell the white out in an RGBA texture instead.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 255);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height); i < n; ++i)
        rgba[i * 4 + 3] = pixels[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // Coverage in red becomes white with that alpha, so one texture serves text and solid shapes alike.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
}

// Tells callers whether DrawIndexed applies baseVertex. Where this is false they must work the
// offset into the indices or the vertex attribute offsets themselves.
bool GlDevice::HasBaseVertex() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

// With index 2 and baseVertex 100, the desktop build fetches vertex 102 and the web build vertex
// 2. indexOffset is a byte offset into the bound element buffer, cast to a pointer.
void GlDevice::DrawIndexed(GLsizei count, GLenum indexType, const void* indexOffset, GLint baseVertex) {
#ifdef __EMSCRIPTEN__
    (void)baseVertex;
    glDrawElements(GL_TRIANGLES, count, indexType, indexOffset);
#else
    glDrawElementsBaseVertex(GL_TRIANGLES, count, indexType, indexOffset, baseVertex);
#endif
}

}  // namespace engine
