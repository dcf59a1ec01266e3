// The index and vertex storage of a batch of quads (four vertices each, drawn as two triangles):
// both buffers grow by doubling and are reused from frame to frame, so a steady frame uploads only
// its vertices. Needs a current GL context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/gl/gl_api.hpp"

namespace engine {

class QuadBuffers {
 public:
  // Binds vao (whose element buffer is the index buffer), makes the indices cover quads quads and
  // uploads bytes of vertices into vertexBuffer, which stays bound.
  void Upload(GLuint vao, GLuint vertexBuffer, const void* vertices, GLsizeiptr bytes, std::size_t quads);
  // Forgets the sizes (after the buffers were deleted).
  void Reset();

 private:
  GLsizeiptr vertexCapacity_ = 0;
  std::size_t indexQuads_ = 0;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
