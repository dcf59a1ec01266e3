/*
 * Decodes an image file into pixels with stb_image, whose implementation is compiled as static
 * functions into this source.
 */
#include "tests/app/png_reader.hpp"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace apptest {

engine::PixelImage ReadPng(const std::string& path) {
  engine::PixelImage image;
  int channels = 0;
  // The 4 asks for RGBA output whatever the file holds; `channels` receives the file's own count.
  stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!data) return {};
  // The pixels are copied out, so stb's buffer can be freed right after.
  image.rgba.assign(data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace apptest
