// Shader programs from GLSL ES 3.00 source.
#pragma once

#include "engine/gl/gl_api.hpp"

namespace engine::gl {

// Compiles and links a program; 0 (and one log line with the compiler's words) when it fails.
GLuint CompileProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace engine::gl
