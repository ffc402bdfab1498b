#include "engine/render/GlDevice.h"

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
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
}

std::string GlDevice::Describe() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version != nullptr ? version : "?") + " | " + (renderer != nullptr ? renderer : "?");
}

}  // namespace engine
