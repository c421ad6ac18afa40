/*
 * Builds a GL program from two sources: each gets a version header for the current context, is
 * compiled, and both are linked, with any failure thrown together with the driver's log. The
 * object owns the program id, 0 meaning none, and moves hand it over. A current GL context is
 * needed for construction, uniform lookup and the deletion of a program.
 */
#include "platform/backend/gl/GlProgram.h"

#include <stdexcept>
#include <utility>

namespace Engine::Gl {

namespace {

std::string Header(GLenum stage) {
    if (!IsGlEs()) return "#version 330 core\n";
    // GLSL ES defines no default float precision for fragment shaders, so one is declared there;
    // vertex shaders already have one.
    return stage == GL_FRAGMENT_SHADER ? "#version 300 es\nprecision mediump float;\n" : "#version 300 es\n";
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view source) {
    const std::string text = Header(stage) + std::string(source);
    GLuint shader = glCreateShader(stage);
    const char* ptr = text.c_str();
    // A null length array makes GL read up to the terminating zero, which is why the joined
    // std::string is used and not the view. GL copies the text during the call.
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + std::string(name) +
                                 (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log);
    }
    return shader;
}

}  // namespace

bool IsGlEs() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    // Asked once and kept for the whole process, so the first call must come with a context
    // current.
    static const bool es = !epoxy_is_desktop_gl();
    return es;
#endif
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the vertex shader is deleted by
        // hand.
        glDeleteShader(vs);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // GL keeps an attached shader alive until its program is deleted, so the handles can be given
    // up now, whether or not linking worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(_id, sizeof log, nullptr, log);
        glDeleteProgram(_id);
        _id = 0;
        throw std::runtime_error("shader " + std::string(name) + " (link): " + log);
    }
}

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : _id(std::exchange(other._id, 0)), _uniforms(std::move(other._uniforms)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        // The old program is deleted before the id is overwritten, or it would leak; the source is
        // left with 0 and deletes nothing.
        if (_id) glDeleteProgram(_id);
        _id = std::exchange(other._id, 0);
        _uniforms = std::move(other._uniforms);
    }
    return *this;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(_id, name);
    // A location of -1 is cached as well, so an absent uniform is not asked for again.
    _uniforms.emplace(name, location);
    return location;
}

}  // namespace Engine::Gl
