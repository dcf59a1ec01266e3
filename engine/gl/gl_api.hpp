// The GL entry points the back end uses: OpenGL ES 3.0, which is also WebGL 2, and nothing past it.
#pragma once

#include <GLES3/gl3.h>
