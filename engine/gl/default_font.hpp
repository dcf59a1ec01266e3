// The UI's default font (DejaVu Sans Bold), compiled into the program at build time.
#pragma once

#include <span>

namespace engine::gl {

std::span<const unsigned char> DefaultFontData();

}  // namespace engine::gl
