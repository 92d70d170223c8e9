/*
 * Turns a vertex and a fragment body into one linked GLSL program and writes its uniforms. Build
 * compiles both stages, links them and swaps the result in only on success, so a failed rebuild
 * leaves the earlier program in place. The setters look a name up in this object's program but
 * write to whichever program is current, so Use has to come before Set. All of it, the destructor
 * included, needs a current GL context.
 */
#include "engine/backend/sdl/Shader.h"

#include "engine/backend/sdl/Gl.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine::sdl {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null and is 0 when there is no log; one byte is kept even
    // then, and the loop below trims it to an empty string.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, std::string_view body, std::string& error) {
    // GLSL wants the version line first, so a body may open with a #define but not with a #version
    // of its own.
    const std::string source = Shader::Header() + std::string(body);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::string Shader::Header() {
    if (gl::IsDesktop())
        return "#version 330 core\n";
    // The fragment stage of GLSL ES has no default float precision; without these lines its float
    // declarations would not compile.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

Shader::~Shader() {
    if (program)
        glDeleteProgram(program);
}

bool Shader::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                   std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = fmt::format("shader \"{}\": vertex stage: {}", name, log);
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = fmt::format("shader \"{}\": fragment stage: {}", name, log);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Still attached, the stages are only marked for deletion here; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = fmt::format("shader \"{}\": link: {}", name, InfoLog(p, true));
        glDeleteProgram(p);
        return false;
    }
    if (program)
        glDeleteProgram(program);
    program = p;
    return true;
}

void Shader::Use() const {
    glUseProgram(program);
}

// Gives -1 for an unknown name, which the glUniform calls skip without an error.
int Shader::Location(const char* name) const {
    return glGetUniformLocation(program, name);
}

void Shader::Set(const char* name, int v) const {
    glUniform1i(Location(name), v);
}
void Shader::Set(const char* name, float v) const {
    glUniform1f(Location(name), v);
}
void Shader::Set(const char* name, const glm::vec2& v) const {
    glUniform2fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::Set(const char* name, const glm::vec3& v) const {
    glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::Set(const char* name, const glm::vec4& v) const {
    glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::Set(const char* name, const glm::mat3& v) const {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}
void Shader::Set(const char* name, const glm::mat4& v) const {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace engine::sdl
