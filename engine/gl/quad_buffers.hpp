// The vertex array and buffers of a batch of quads (four vertices each, drawn as two triangles):
// both buffers grow by doubling and are reused from frame to frame, so a steady frame uploads only
// its vertices. Needs a current GL context from Create to Destroy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/gl/gl_api.hpp"

namespace engine {

// One float attribute of the vertex: its location, component count and offset in the vertex.
struct QuadAttribute {
  GLuint location;
  GLint components;
  std::size_t offset;
};

class QuadBuffers {
 public:
  // Makes the vertex array and its two buffers for vertices of stride bytes.
  void Create(GLsizei stride, std::initializer_list<QuadAttribute> attributes);
  // Frees them (safe when never created).
  void Destroy();
  // Binds the vertex array, makes the indices cover quads quads and uploads bytes of vertices.
  void Upload(const void* vertices, GLsizeiptr bytes, std::size_t quads);

 private:
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  GLsizeiptr vertexCapacity_ = 0;
  std::size_t indexQuads_ = 0;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
