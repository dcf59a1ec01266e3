// Everything written to a temporary stream so far, for tests that hand a run its own out and err.
#pragma once

#include <cstdio>
#include <string>

namespace holdline::testing {

inline std::string Text(std::FILE* f) {
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
  return s;
}

}  // namespace holdline::testing
