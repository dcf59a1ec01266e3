/*
 * Turns a pair of GLSL sources into a linked program. Each stage is compiled on its own, and a
 * stage or link that fails is logged with the driver's info log and comes back as 0. The shader
 * objects made on the way are released on every path, so the caller is left owning just the
 * program.
 */
#include "engine/gl/gl_program.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine::gl {

namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL reports a length of 0 when it has no log; one byte is kept so the read still has a buffer.
  std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  // Going through c_str() ends the text at the first null, which drops the terminator GL counts in
  // the length.
  return text.c_str();
}

GLuint Compile(const char* name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  log::Error(std::string("GL: the ") + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" +
             name + "' does not compile; nothing is drawn with it: " + InfoLog(shader, false));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint CompileProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  // Both stages are compiled before either is tested, so one run logs the errors of both.
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    // glDeleteShader ignores 0, so the stage that failed needs no test of its own.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is just marked here and goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  log::Error(std::string("GL: the program '") + name +
             "' does not link; nothing is drawn with it: " + InfoLog(program, true));
  glDeleteProgram(program);
  return 0;
}

}  // namespace engine::gl
