// A headless run of the engine in WASM, checked by tests/web/probe.test.mjs under node. It plays a
// small scene through the headless driver - components with routines, a tween, a spline follower,
// a ball falling through a trigger onto a floor, the store across a restart - and prints one line "PROBE {json}" with what happened. Nothing here is web-specific:
// it shows that the same code that passes the native tests compiles and runs under Emscripten.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/platform/headless.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/tween/tweens.hpp"

namespace {

using engine::Vec3;
using Json = nlohmann::ordered_json;

// Counts three waits of each kind, then a nested routine, then a condition.
class Ticker final : public engine::Component {
 public:
  int gameTicks = 0, realTicks = 0, frames = 0, fixedSteps = 0, nestedDone = 0, conditionMet = 0;
  bool throwInUpdate = false;

  void Start() override { StartRoutine(Run()); }
  void Update() override {
    if (throwInUpdate) {
      throwInUpdate = false;
      throw std::runtime_error("deliberate");  // logged by the engine; the frame goes on
    }
  }

 private:
  engine::Routine Nested() {
    co_await engine::WaitSeconds{0.05f};
    ++nestedDone;
  }
  engine::Routine Run() {
    for (int i = 0; i < 3; ++i) {
      co_await engine::WaitSeconds{0.1f};
      ++gameTicks;
    }
    for (int i = 0; i < 3; ++i) {
      co_await engine::WaitRealSeconds{0.1f};
      ++realTicks;
    }
    for (int i = 0; i < 3; ++i) {
      co_await engine::NextFrame{};
      ++frames;
    }
    for (int i = 0; i < 3; ++i) {
      co_await engine::NextFixedStep{};
      ++fixedSteps;
    }
    co_await Nested();
    co_await engine::WaitUntil{[this] { return nestedDone == 1; }};
    ++conditionMet;
  }
};

// Counts the trigger messages it hears.
class TriggerCounter final : public engine::Component {
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
  void OnTriggerExit(engine::Collider&) override { ++exits; }
};

Json ToJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// The store's first life: written through a shared text, as a page reload would see it.
Json StoreFirstRun(const engine::MemoryPrefsBackend::Storage& storage) {
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  engine::Prefs::Store().UseBackend(std::make_unique<engine::MemoryPrefsBackend>(storage));
  engine::Prefs::SetInt("level", 7);
  engine::Prefs::SetFloat("volume", 0.25f);
  engine::Prefs::SetString("name", "Zoë");
  const bool dirtyBefore = engine::Prefs::Store().dirty();
  driver.Step();
  return {{"dirtyBeforeFrame", dirtyBefore}, {"dirtyAfterFrame", engine::Prefs::Store().dirty()}};
}

Json StoreSecondRun(const engine::MemoryPrefsBackend::Storage& storage) {
  engine::Engine engine;
  engine::Prefs::Store().UseBackend(std::make_unique<engine::MemoryPrefsBackend>(storage));
  return {{"level", engine::Prefs::GetInt("level")},
          {"volume", engine::Prefs::GetFloat("volume")},
          {"name", engine::Prefs::GetString("name")}};
}

Json PlayScene() {
  engine::LogCapture log;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};

  auto* tickerObject = engine::GameObject::Create("Ticker");
  auto* ticker = tickerObject->AddComponent<Ticker>();
  ticker->throwInUpdate = true;

  auto* mover = engine::GameObject::Create("Mover");
  bool tweenCompleted = false;
  engine::Tweens::Move(mover->transform(), Vec3{1.0f, 2.0f, 3.0f}, 0.5f).OnComplete([&] { tweenCompleted = true; });

  auto* track = engine::GameObject::Create("Track");
  auto* spline = track->AddComponent<engine::SplineComputer>();
  spline->SetPoints({{0, 0, 0}, {0, 0, 5}, {5, 0, 10}, {10, 0, 10}});
  auto* rider = engine::GameObject::Create("Rider");
  auto* follower = rider->AddComponent<engine::SplineFollower>();
  follower->SetSpline(spline);
  follower->followSpeed = 40.0f;
  int endsReached = 0;
  follower->onEndReached.Add([&] { ++endsReached; });

  auto* floor = engine::GameObject::Create("Floor");
  floor->AddComponent<engine::BoxCollider>()->size = Vec3{20.0f, 1.0f, 20.0f};
  auto* gate = engine::GameObject::Create("Gate");
  gate->transform().SetPosition({0.0f, 3.0f, 0.0f});
  auto* gateBox = gate->AddComponent<engine::BoxCollider>();
  gateBox->isTrigger = true;
  gateBox->size = Vec3{4.0f, 0.5f, 4.0f};
  auto* counter = gate->AddComponent<TriggerCounter>();
  auto* ball = engine::GameObject::Create("Ball");
  ball->transform().SetPosition({0.0f, 6.0f, 0.0f});
  ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  ball->AddComponent<engine::Rigidbody>();

  driver.StepSeconds(3.0f);

  return {{"frames", engine.time().frameCount},
          {"routine",
           {{"game", ticker->gameTicks},
            {"real", ticker->realTicks},
            {"frames", ticker->frames},
            {"fixed", ticker->fixedSteps},
            {"nested", ticker->nestedDone},
            {"condition", ticker->conditionMet},
            {"activeRoutines", engine.routines().Count()}}},
          {"hookErrorLogged", log.HasFragment("deliberate")},
          {"tween", {{"position", ToJson(mover->transform().position())}, {"completed", tweenCompleted}}},
          {"spline", {{"percent", follower->percent()}, {"endsReached", endsReached}, {"position", ToJson(rider->transform().position())}}},
          {"physics", {{"ballY", ball->transform().position().y}, {"enters", counter->enters}, {"exits", counter->exits}}}};
}

}  // namespace

int main() {
  Json result;
  try {
    result["scene"] = PlayScene();
    auto storage = std::make_shared<std::optional<std::string>>();
    result["store"] = StoreFirstRun(storage);
    result["store"]["reloaded"] = StoreSecondRun(storage);
  } catch (const std::exception& e) {
    result["error"] = e.what();
  }
  std::printf("PROBE %s\n", result.dump().c_str());
  return result.contains("error") ? 1 : 0;
}
