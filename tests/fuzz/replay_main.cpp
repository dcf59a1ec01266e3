// Runs a fuzz target over files, the way libFuzzer runs one input: every file named, and every file
// in every folder named (sorted, so a run is the same each time). This is how the corpora and the
// reproducers are ordinary tests in a build without clang.
//   fuzz_prefs_codec_replay tests/fuzz/corpus/prefs_codec tests/fuzz/reproducers/prefs_codec
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool RunFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int ran = 0;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg = argv[i];
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(arg))
        if (e.is_regular_file() && e.path().filename().string().front() != '.') files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) ok = RunFile(f) && ok, ++ran;
    } else if (fs::exists(arg, ec)) {
      ok = RunFile(arg) && ok;
      ++ran;
    }
    // A folder that does not exist (no reproducers yet) is nothing to run.
  }
  std::printf("replay: %d inputs\n", ran);
  return ok ? 0 : 1;
}
