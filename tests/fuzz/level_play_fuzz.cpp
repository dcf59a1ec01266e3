// A level that loads is built into the game scene and played: whatever the file says within its
// limits, building and a few seconds of play must not crash, hang or blow up.
#include "content/game_scenes.hpp"
#include "content/level_library.hpp"
#include "content/scenes/game_scene.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/headless.hpp"
#include "tests/fuzz/fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(holdline::fuzz::Text(data, size));
  const content::EmbeddedFile files[] = {{"level_01.json", text}};
  content::LevelLibrary library;
  if (!library.Load(files)) return 0;

  engine::LogCapture quiet;
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  driver.SetScreenSize({540.0f, 960.0f});
  engine::Random::Global().Seed(7);
  const content::GameScenes scenes = content::RegisterGameScenes(engine.scenes(), library);
  engine.scenes().LoadSceneNow(content::kGameScene);
  driver.Step();
  // The autopilot taps to play and drives; a few seconds of game time cover the start, the
  // spawner and the first stretch of track.
  for (int frame = 0; frame < 240; ++frame) {
    if (scenes.autopilot) scenes.autopilot(driver);
    driver.Step();
  }
  return 0;
}
