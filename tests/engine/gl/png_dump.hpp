// Saves a test's frame as a PNG when HOLDLINE_TEST_PNG_DIR names a folder, so a person can look
// at what the renderer drew.
#pragma once

#include <cstdlib>
#include <string>

#include "engine/gl/render_target.hpp"

namespace holdline::testing {

inline void MaybeSavePng(const engine::PixelImage& image, const std::string& name) {
  const char* dir = std::getenv("HOLDLINE_TEST_PNG_DIR");
  if (dir && *dir) engine::WritePng(image, std::string(dir) + "/" + name + ".png");
}

}  // namespace holdline::testing
