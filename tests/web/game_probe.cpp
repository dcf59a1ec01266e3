// The game library in WASM, checked by tests/web/probe.test.mjs under node: a few of its pieces
// that need no scene (number texts, typed store access across a restart), printed as one line
// "GAME_PROBE {json}". Building it at all links every game source for the web.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/platform/headless.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/ui/number_format.hpp"

int main() {
  nlohmann::ordered_json result;
  result["text"] = {holdline::text::General(2.5f), holdline::text::General(0.1f), holdline::text::Fixed(3.0f, 2),
                    holdline::text::Padded(-3.0f, 2, 2), holdline::text::Padded(7LL, 3)};

  auto storage = std::make_shared<std::optional<std::string>>();
  {
    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
    engine::Prefs::Store().UseBackend(std::make_unique<engine::MemoryPrefsBackend>(storage));
    Dovrane::ExtendedPrefs::SetBool("vibrate", true);
    Dovrane::ExtendedPrefs::SetVector2("spot", engine::Vec2{1.5f, -2.0f});
    driver.Step();
  }
  {
    engine::Engine engine;
    engine::Prefs::Store().UseBackend(std::make_unique<engine::MemoryPrefsBackend>(storage));
    const engine::Vec2 spot = Dovrane::ExtendedPrefs::GetVector2("spot");
    result["reloaded"] = {{"vibrate", Dovrane::ExtendedPrefs::GetBool("vibrate")}, {"spot", {spot.x, spot.y}}};
  }
  std::printf("GAME_PROBE %s\n", result.dump().c_str());
  return 0;
}
