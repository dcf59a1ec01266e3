// The command line: any list of arguments (the input cut into lines) gives options within their
// ranges or one message.
#include "app/app_options.hpp"
#include "tests/fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = holdline::fuzz::Split(holdline::fuzz::Text(data, size));
  std::vector<std::string_view> args(parts.begin(), parts.end());
  const app::OptionsResult r = app::ParseOptions(args);
  if (!r.error.empty()) return 0;
  const app::AppOptions& o = r.options;
  HOLDLINE_FUZZ_CHECK(o.levels >= 1);
  HOLDLINE_FUZZ_CHECK(o.width >= 16 && o.width <= 8192 && o.height >= 16 && o.height <= 8192);
  HOLDLINE_FUZZ_CHECK(!o.screenshotAt || (*o.screenshotAt >= 0.0 && *o.screenshotAt <= 1e6));
  HOLDLINE_FUZZ_CHECK(o.screenshotFile.empty() == !o.screenshotAt);
  return 0;
}
