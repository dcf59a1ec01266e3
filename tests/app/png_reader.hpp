// Reads a PNG back into pixels, for checking what the executable saved.
#pragma once

#include <string>

#include "engine/gl/render_target.hpp"

namespace apptest {

// The image, or an empty one when the file cannot be read.
engine::PixelImage ReadPng(const std::string& path);

}  // namespace apptest
