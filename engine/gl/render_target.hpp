// An offscreen framebuffer (RGBA8 colour, 24-bit depth) to render into, and reading pixels back
// from whatever framebuffer is bound - for screenshots and tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gl/gl_api.hpp"

namespace engine {

// RGBA8 pixels, top row first.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return rgba.empty(); }
  // The pixel at x, y from the BOTTOM left (the engine's screen convention); 0 outside.
  std::uint32_t At(int x, int y) const;
  std::uint8_t Channel(int x, int y, int c) const;
};

class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // (Re)creates the buffers at this size; false (logged) when the driver refuses.
  bool Create(int width, int height);
  void Destroy();
  void Bind() const;  // draws go here until another framebuffer is bound
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

// The bound framebuffer's pixels in the rectangle from the origin, width x height.
PixelImage ReadPixels(int width, int height);
// Writes pixels as a PNG; false (logged) on failure.
bool WritePng(const PixelImage& image, const std::string& pngPath);
// Saves the bound framebuffer's viewport (a GlRenderer leaves it at the whole frame) as a PNG;
// false (logged) when there is nothing to read or the write fails.
bool SaveScreenshot(const std::string& pngPath);

}  // namespace engine
