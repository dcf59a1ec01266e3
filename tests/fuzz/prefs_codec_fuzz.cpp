// The store's text form: any text decodes whole or not at all, and what decodes encodes back to
// text that decodes to the same values.
#include <cmath>
#include <cstring>

#include "engine/prefs/prefs_codec.hpp"
#include "tests/fuzz/fuzz_input.hpp"

namespace {

bool Same(const engine::PrefsValue& a, const engine::PrefsValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) {
    const float g = std::get<float>(b);
    return std::memcmp(f, &g, sizeof g) == 0 || (std::isnan(*f) && std::isnan(g));
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::PrefsMap values;
  values.emplace("left over", 1);  // must not survive a failed decode
  std::string error;
  if (!engine::DecodePrefs(holdline::fuzz::Text(data, size), values, error)) {
    HOLDLINE_FUZZ_CHECK(values.empty());
    HOLDLINE_FUZZ_CHECK(!error.empty());
    HOLDLINE_FUZZ_CHECK(error.find('\n') == std::string::npos);
    HOLDLINE_FUZZ_CHECK(error.size() < 400);
    return 0;
  }
  engine::PrefsMap again;
  HOLDLINE_FUZZ_CHECK(engine::DecodePrefs(engine::EncodePrefs(values), again, error));
  HOLDLINE_FUZZ_CHECK(again.size() == values.size());
  for (const auto& [key, value] : values) {
    const auto it = again.find(key);
    HOLDLINE_FUZZ_CHECK(it != again.end() && Same(it->second, value));
  }
  return 0;
}
