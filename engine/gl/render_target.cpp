/*
 * Renders into an offscreen colour and depth pair, and reads the bound framebuffer back as an
 * image that can be written as a PNG. GL counts rows from the bottom while PixelImage stores the
 * top row first, so ReadPixels flips the rows and At flips its y to match. The target's GL names
 * are 0 whenever it holds nothing, which lets Destroy run at any time.
 */
#include "engine/gl/render_target.hpp"

#include <cstring>

#include "engine/core/log.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::uint32_t PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // In a 2x2 image, x 1 and y 0 is the bottom right pixel: row 2 - 1 - 0 = 1, so i = (1 * 2 + 1) *
  // 4 = 12.
  const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4;
  // Packed as 0xRRGGBBAA, red in the top byte.
  return static_cast<std::uint32_t>(rgba[i]) << 24 | static_cast<std::uint32_t>(rgba[i + 1]) << 16 |
         static_cast<std::uint32_t>(rgba[i + 2]) << 8 | rgba[i + 3];
}

// c runs from 0 (red, shifted by 24) to 3 (alpha, shifted by 0); a pixel outside the image gives
// 0.
std::uint8_t PixelImage::Channel(int x, int y, int c) const {
  return static_cast<std::uint8_t>(At(x, y) >> (8 * (3 - c)));
}

RenderTarget::~RenderTarget() { Destroy(); }

bool RenderTarget::Create(int width, int height) {
  // Frees the former buffers first, so a failed call leaves the target empty rather than at its
  // old size.
  Destroy();
  if (width <= 0 || height <= 0) {
    log::Error("RenderTarget: size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
    return false;
  }
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  // The new framebuffer stays bound when Create succeeds.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("RenderTarget: the driver does not complete a " + std::to_string(width) + "x" +
               std::to_string(height) + " framebuffer");
    Destroy();
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void RenderTarget::Destroy() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  const GLuint buffers[] = {colour_, depth_};
  if (colour_ || depth_) glDeleteRenderbuffers(2, buffers);
  // Zeroed names make a second Destroy, or the destructor after it, do nothing.
  framebuffer_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

PixelImage ReadPixels(int width, int height) {
  PixelImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
  // Rows must follow each other without padding, whatever alignment was set before: at 8, a row of
  // 3 pixels (12 bytes) would take 16 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  return image;
}

bool WritePng(const PixelImage& image, const std::string& pngPath) {
  if (image.empty()) {
    log::Error("Screenshot: nothing to write to '" + pngPath + "'");
    return false;
  }
  if (!stbi_write_png(pngPath.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    log::Error("Screenshot: cannot write '" + pngPath + "'");
    return false;
  }
  return true;
}

// An empty viewport gives an empty image, which WritePng logs and refuses.
bool SaveScreenshot(const std::string& pngPath) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  return WritePng(ReadPixels(viewport[2], viewport[3]), pngPath);
}

}  // namespace engine
