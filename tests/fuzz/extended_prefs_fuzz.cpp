// Typed reads of stored text and stored numbers: whatever a key holds, every typed get returns a
// value (the default when the text does not fit) and every economy value comes back in range.
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/economy/stored_values.hpp"
#include "tests/fuzz/fuzz_input.hpp"

namespace {

// One input is used twice. First its bytes become the text under the single key "k", and each
// typed getter parses that text; the results are dropped, so this half can only fail by crashing
// or hanging. Then the same bytes are cut into 32-bit numbers, stored under the economy keys and
// read back, and those results are checked against their limits. Both halves share the static
// preference store, which is emptied at the start of every input. Record gives the object getter a
// text, an int, a float, a list and a bool to fill.
struct Record {
  std::string name;
  int count = 0;
  float share = 0;
  std::vector<int> slots;
  bool on = false;
  DOVRANE_SERIALISABLE(Record, name, count, share, slots, on)
};

engine::Engine& Running() {
  static engine::Engine* engine = new engine::Engine();  // lives as long as the process
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Dovrane::ExtendedPrefs;
  namespace Values = Dovrane::StoredValues;
  Running();
  engine::LogCapture quiet;
  const std::string_view text = holdline::fuzz::Text(data, size);
  engine::Prefs::DeleteAll();
  engine::Prefs::SetString("k", text);
  ExtendedPrefs::GetVector2("k");
  ExtendedPrefs::GetVector3("k", engine::Vec3(1.0f));
  ExtendedPrefs::GetVector4("k");
  ExtendedPrefs::GetColor("k");
  ExtendedPrefs::GetQuaternion("k");
  ExtendedPrefs::GetList<int>("k");
  ExtendedPrefs::GetList<float>("k", {1.0f});
  ExtendedPrefs::GetList<std::string>("k");
  ExtendedPrefs::GetList<std::uint8_t>("k");
  ExtendedPrefs::GetList<std::int64_t>("k");
  ExtendedPrefs::GetObject<Record>("k");
  ExtendedPrefs::GetObject<Record>("k", Record{});

  // The same bytes as stored numbers of the economy keys.
  const char* const keys[] = {"TotalBus", "CurrentCapacity", "SpeedPrice", "CapacityPrice", "BusPrice",
                              "Coins",    "Seats",           "Income",     "IncomePrice",   "LevelNumber"};
  std::size_t at = 0;
  const auto next = [&]() -> std::int32_t {
    std::uint32_t v = 0;
    // The first byte is the highest, and zeros stand in once the input runs out, so a short input
    // still fills every key: the single byte 0x80 stores 0x80000000, the lowest int, and then
    // zeros.
    for (int b = 0; b < 4; ++b) v = (v << 8) | (at < size ? data[at++] : 0u);
    return static_cast<std::int32_t>(v);
  };
  for (const char* key : keys) engine::Prefs::SetInt(key, next());
  // The speed takes its raw bits from the input, so NaN, the infinities and negative values can
  // all be stored.
  const std::int32_t speedBits = next();
  float speed = 0;
  std::memcpy(&speed, &speedBits, sizeof speed);
  engine::Prefs::SetFloat("CurrentSpeed", speed);

  for (int (*get)() : {&ExtendedPrefs::TotalBus, &ExtendedPrefs::CurrentCapacity, &ExtendedPrefs::SpeedPrice,
                       &ExtendedPrefs::CapacityPrice, &ExtendedPrefs::BusPrice, &ExtendedPrefs::Coins,
                       &ExtendedPrefs::Seats, &ExtendedPrefs::Income, &ExtendedPrefs::IncomePrice}) {
    const int v = get();
    HOLDLINE_FUZZ_CHECK(v >= 0 && v <= Values::kMaxAmount);
    // With v at kMaxAmount the plain sum would be twice the limit, so Add has to cap it.
    HOLDLINE_FUZZ_CHECK(Values::Add(v, v) <= Values::kMaxAmount);
  }
  const int level = Values::ReadInt("LevelNumber");
  HOLDLINE_FUZZ_CHECK(level >= 0 && level <= Values::kMaxLevelNumber);
  const float s = ExtendedPrefs::CurrentSpeed();
  HOLDLINE_FUZZ_CHECK(std::isfinite(s) && s >= 0.0f && s <= Values::kMaxSpeed);
  return 0;
}
