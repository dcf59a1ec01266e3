#include "engine/gl/quad_buffers.hpp"

#include <algorithm>

namespace engine {

void QuadBuffers::Upload(GLuint vao, GLuint vertexBuffer, const void* vertices, GLsizeiptr bytes,
                         std::size_t quads) {
  glBindVertexArray(vao);
  if (quads > indexQuads_) {
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    indices_.clear();
    for (std::uint32_t q = 0; q < indexQuads_; ++q) {
      const std::uint32_t b = q * 4;
      indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = std::max<GLsizeiptr>(bytes, vertexCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, vertexCapacity_, nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
}

void QuadBuffers::Reset() {
  vertexCapacity_ = 0;
  indexQuads_ = 0;
}

}  // namespace engine
