// The embedded level files, loaded once per test program. A load that fails is kept: the tests
// assert ok() and print error() themselves.
#pragma once

#include "content/level_library.hpp"

namespace holdline::testing {

inline const content::LevelLibrary& EmbeddedLevels() {
  static const content::LevelLibrary library = [] {
    content::LevelLibrary l;
    (void)l.LoadEmbedded();  // its result is l.ok()
    return l;
  }();
  return library;
}

}  // namespace holdline::testing
