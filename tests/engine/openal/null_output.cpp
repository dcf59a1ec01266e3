// Chooses OpenAL Soft's null output for this whole program before the library first starts: the
// tests need a device on machines (CI) without sound hardware, and must not make noise on others.
#include <cstdlib>

namespace {
const bool kNullOutput = [] {
  setenv("ALSOFT_DRIVERS", "null", 1);
  return true;
}();
}  // namespace
