// The store file at start-up: any file loads whole (exactly what it decodes to) or is set aside
// with one line and the store starts empty; either way the store then saves and reloads.
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_codec.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "tests/fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const std::string_view text = holdline::fuzz::Text(data, size);
  const fs::path folder = holdline::fuzz::ScratchFolder() / "store";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const fs::path file = folder / "profile.json";
  holdline::fuzz::WriteFile(file, text);

  engine::PrefsMap expected;
  std::string error;
  const bool decodes = engine::DecodePrefs(text, expected, error);
  engine::LogCapture log;
  {
    engine::PrefsStore store;
    store.UseFile(file);
    HOLDLINE_FUZZ_CHECK(store.size() == (decodes ? expected.size() : 0u));
    HOLDLINE_FUZZ_CHECK(log.Lines().size() == (decodes ? 0u : 1u));
    HOLDLINE_FUZZ_CHECK(decodes || fs::exists(folder / "profile.json.damaged"));
    store.SetInt("fuzz", 7);
    HOLDLINE_FUZZ_CHECK(store.Save());
  }
  engine::PrefsStore reloaded;
  reloaded.UseFile(file);
  HOLDLINE_FUZZ_CHECK(reloaded.GetInt("fuzz") == 7);
  for (const auto& line : log.Lines()) HOLDLINE_FUZZ_CHECK(line.text.find('\n') == std::string::npos);
  return 0;
}
