/*
 * Keeps a batch of quads in one vertex array. Create records the attribute layout and both
 * buffers, Upload refills them and leaves the vertex array bound for the caller's draw, and
 * Destroy zeroes the sizes so that a later Create starts again from empty buffers.
 */
#include "engine/gl/quad_buffers.hpp"

#include <algorithm>

namespace engine {

void QuadBuffers::Create(GLsizei stride, std::initializer_list<QuadAttribute> attributes) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // This binding is stored in the vertex array, so Upload gets the index buffer back by binding
  // vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  for (const QuadAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(a.offset));
  }
  glBindVertexArray(0);
}

void QuadBuffers::Destroy() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  const GLuint buffers[] = {vertexBuffer_, indexBuffer_};
  if (vertexBuffer_ || indexBuffer_) glDeleteBuffers(2, buffers);
  vao_ = vertexBuffer_ = indexBuffer_ = 0;
  vertexCapacity_ = 0;
  indexQuads_ = 0;
}

void QuadBuffers::Upload(const void* vertices, GLsizeiptr bytes, std::size_t quads) {
  glBindVertexArray(vao_);
  if (quads > indexQuads_) {
    // Indices depend on the quad's number alone, so they are rebuilt just on growth. Quad 1 gets
    // 4, 5, 6 and 4, 6, 7.
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    indices_.clear();
    for (std::uint32_t q = 0; q < indexQuads_; ++q) {
      const std::uint32_t b = q * 4;
      indices_.insert(indices_.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (bytes > vertexCapacity_) {
    vertexCapacity_ = std::max<GLsizeiptr>(bytes, vertexCapacity_ * 2);
    // New storage drops the old contents, which the full upload below replaces.
    glBufferData(GL_ARRAY_BUFFER, vertexCapacity_, nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
}

}  // namespace engine
