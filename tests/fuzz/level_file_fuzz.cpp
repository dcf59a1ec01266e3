// A level file: any text gives a level inside the stated limits or one line naming the file.
#include <cmath>

#include "content/level_data.hpp"
#include "tests/fuzz/fuzz_input.hpp"

namespace {

// Parses the bytes in memory as a level called fuzz.json and checks one of two outcomes: an error
// that starts with that name, or a level whose car count, theme and points are in range.
void CheckPoint(const engine::Vec3& p) {
  for (int i = 0; i < 3; ++i)
    HOLDLINE_FUZZ_CHECK(std::isfinite(p[i]) && std::abs(p[i]) <= content::LevelLimits::kMaxCoordinate);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const content::LevelLoadResult r = content::LoadLevel("fuzz.json", holdline::fuzz::Text(data, size));
  if (!r.level) {
    HOLDLINE_FUZZ_CHECK(r.error.starts_with("fuzz.json: "));
    HOLDLINE_FUZZ_CHECK(r.error.find('\n') == std::string::npos);
    return 0;
  }
  const content::LevelLayout& level = *r.level;
  HOLDLINE_FUZZ_CHECK(level.cars >= 1 && level.cars <= content::LevelLimits::MaxCars());
  // The theme is an index, so ThemeCount() itself is out of range, while MaxCars() is still a
  // legal number of cars.
  HOLDLINE_FUZZ_CHECK(level.theme >= 0 && level.theme < content::LevelLimits::ThemeCount());
  for (const auto& t : level.tracks)
    for (const auto& p : t.points) CheckPoint(p);
  CheckPoint(level.endTrigger.position);
  CheckPoint(level.startOffset);
  return 0;
}
