// Settings this test program needs before anything starts.
//
// OpenAL Soft's null output: the window installs OpenAL, and the tests must neither depend on
// sound hardware (CI has none) nor make noise.
//
// No leak check at exit: these runs end with the GL driver's, GLFW's and OpenAL's own threads
// still around, and the leak checker's thread suspension has crashed among them under load. The
// game's code that runs here runs headless, leak-checked, in every other test program.
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }  // NOLINT

namespace {
const bool kNullOutput = [] {
  setenv("ALSOFT_DRIVERS", "null", 1);
  return true;
}();
}  // namespace
