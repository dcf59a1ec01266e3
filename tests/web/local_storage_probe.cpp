// The store on the browser's local storage, run under node against a stand-in localStorage
// (tests/web/fake_local_storage.cjs) by tests/web/local_storage.test.mjs. Each run plays one
// scenario, named by the first argument, and prints "LOCAL_STORAGE {json}": the log lines and
// what the store read.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/platform/headless.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/platform/web/prefs_local_storage_backend.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace {

using Json = nlohmann::ordered_json;

Json Lines(const engine::LogCapture& log) {
  Json lines = Json::array();
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view scenario = argc > 1 ? argv[1] : "";
  Json result;
  engine::LogCapture log;
  {
    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
    engine::PrefsStore& store = engine::Prefs::Store();
    store.UseBackend(std::make_unique<engine::LocalStoragePrefsBackend>("holdline.prefs"));
    result["describe"] = store.backend().Describe();
    result["loaded"] = {{"level", engine::Prefs::GetInt("level", -1)}, {"size", store.size()}};

    if (scenario == "save") {
      engine::Prefs::SetInt("level", 4);
      engine::Prefs::SetString("name", "Zoë");
      driver.Step(3);  // one write: only the first frame changed anything
    } else if (scenario == "quota") {
      engine::Prefs::SetString("big", std::string(400, 'x'));
      driver.Step(3);  // every frame tries again, one log line for the run
      result["dirtyWhileFull"] = store.dirty();
      engine::Prefs::DeleteKey("big");
      engine::Prefs::SetInt("level", 2);
      driver.Step();
      result["dirtyAfter"] = store.dirty();
    } else if (scenario == "restart") {
      driver.Step();
    } else {
      result["error"] = "unknown scenario";
    }
  }
  result["log"] = Lines(log);
  std::printf("LOCAL_STORAGE %s\n", result.dump().c_str());
  return result.contains("error") ? 1 : 0;
}
