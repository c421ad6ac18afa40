/*
 * Builds GL programs from shader sources, either on the spot or in two stages. Prepare issues the
 * compile and link without asking for results and parks the object names in a list shared by the
 * whole process; the constructor looks there for the same pair of sources and takes the entry
 * over, or else compiles both shaders itself. Failures are reported from the constructor in both
 * cases. The list has no lock, and the calls need a current GL context.
 */
#include "platform/backend/gl/GlProgram.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine::Gl {

namespace {

// GLSL wants #version ahead of any other code, so this text goes in front of the source. ES
// fragment shaders have no default float precision, hence the extra line there. Line numbers in
// compiler logs are shifted by the lines added.
std::string Header(GLenum stage) {
    if (!IsGlEs()) return "#version 330 core\n";
    return stage == GL_FRAGMENT_SHADER ? "#version 300 es\nprecision mediump float;\n" : "#version 300 es\n";
}

// Doesn't ask for the compile status, since that query can wait for the compiler. GL copies the
// source text during glShaderSource, so the local string may go afterwards.
GLuint StartCompile(GLenum stage, std::string_view source) {
    const std::string text = Header(stage) + std::string(source);
    GLuint shader = glCreateShader(stage);
    const char* ptr = text.c_str();
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    return shader;
}

// The compiler's complaint about a shader that did not compile, or nothing.
std::string CompileError(std::string_view name, GLenum stage, GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    // Longer logs are cut to fit. The prefix makes the result non-empty even when the driver gives
    // no log, so callers can take an empty string as success.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return "shader " + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log;
}

// On success the caller owns the shader; on failure it is deleted before the throw.
GLuint Compile(std::string_view name, GLenum stage, std::string_view source) {
    GLuint shader = StartCompile(stage, source);
    if (std::string error = CompileError(name, stage, shader); !error.empty()) {
        glDeleteShader(shader);
        throw std::runtime_error(error);
    }
    return shader;
}

// Programs started ahead of being made (GlProgram::Prepare), by their sources.
struct Started {
    std::string vertexSource, fragmentSource;
    GLuint vertex = 0, fragment = 0, program = 0;
};

std::vector<Started>& StartedPrograms() {
    static std::vector<Started> started;
    return started;
}

}  // namespace

bool GlProgram::Prepared(std::string_view vertexSource, std::string_view fragmentSource) {
    // Both full texts must match, so a shared vertex shader with another fragment shader counts as
    // a different program.
    for (const Started& s : StartedPrograms())
        if (s.vertexSource == vertexSource && s.fragmentSource == fragmentSource) return true;
    return false;
}

void GlProgram::Prepare(std::string_view vertexSource, std::string_view fragmentSource) {
    if (Prepared(vertexSource, fragmentSource)) return;
    auto& started = StartedPrograms();
    Started s{std::string(vertexSource), std::string(fragmentSource)};
    // A shader that fails to compile isn't noticed here: the link then fails too, and the
    // constructor finds out. The shaders are kept until then because their logs are needed for the
    // message.
    s.vertex = StartCompile(GL_VERTEX_SHADER, vertexSource);
    s.fragment = StartCompile(GL_FRAGMENT_SHADER, fragmentSource);
    s.program = glCreateProgram();
    glAttachShader(s.program, s.vertex);
    glAttachShader(s.program, s.fragment);
    glLinkProgram(s.program);
    started.push_back(std::move(s));
    // Sent now, so that the compiler works while the caller goes on.
    glFlush();
}

bool IsGlEs() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    // Asked once and remembered, so the first call must come with the context already current.
    static const bool es = !epoxy_is_desktop_gl();
    return es;
#endif
}

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    auto& started = StartedPrograms();
    for (auto it = started.begin(); it != started.end(); ++it) {
        if (it->vertexSource != vertexSource || it->fragmentSource != fragmentSource) continue;
        // Taken out of the list before the status is known, so a failed program leaves no entry
        // and another attempt compiles afresh. Erasing invalidates the iterator, but both paths
        // below leave the loop.
        const Started s = std::move(*it);
        started.erase(it);
        GLint ok = 0;
        // This query waits if the driver is still compiling or linking.
        glGetProgramiv(s.program, GL_LINK_STATUS, &ok);
        if (!ok) {
            // The same complaint as a program compiled here: the stage that failed, else the link.
            std::string error = CompileError(name, GL_VERTEX_SHADER, s.vertex);
            if (error.empty()) error = CompileError(name, GL_FRAGMENT_SHADER, s.fragment);
            if (error.empty()) {
                char log[2048] = {};
                glGetProgramInfoLog(s.program, sizeof log, nullptr, log);
                error = "shader " + std::string(name) + " (link): " + log;
            }
            glDeleteShader(s.vertex);
            glDeleteShader(s.fragment);
            glDeleteProgram(s.program);
            throw std::runtime_error(error);
        }
        // Shaders still attached are only marked for deletion and go when the program does.
        glDeleteShader(s.vertex);
        glDeleteShader(s.fragment);
        _id = s.program;
        return;
    }
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor doesn't run for an object whose constructor throws, so the vertex shader
        // has to be released here.
        glDeleteShader(vs);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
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
    // An empty or moved-from program holds 0 and makes no GL call.
    if (_id) glDeleteProgram(_id);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : _id(std::exchange(other._id, 0)), _uniforms(std::move(other._uniforms)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_id) glDeleteProgram(_id);
        // The old program is deleted first, and the source is left with 0 so that only one object
        // deletes the name. The cached locations move along, as they hold only for that program.
        _id = std::exchange(other._id, 0);
        _uniforms = std::move(other._uniforms);
    }
    return *this;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(_id, name);
    // A result of -1 is cached as well, so an unused uniform costs one GL query. Each call still
    // builds and hashes a string, so code drawing every frame does better to keep the location.
    _uniforms.emplace(name, location);
    return location;
}

}  // namespace Engine::Gl
