// A small game scene for the level manager: the hubs with the service components, the rider
// tally with its HUD, a theme table, the vehicle's follower, two cameras, the start and end
// markers, a row of coaster cars and a table of levels, each with its own track and points.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/render_settings.hpp"
#include "engine/render/virtual_camera.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/theme_manager.hpp"
#include "tests/game/scene_parts.hpp"
#include "tests/game/services/sdk_fixture.hpp"

namespace holdline::testing {

// Theme i of the table: every colour and distance its own.
inline ThemeManager::LightColor ThemeFor(int i) {
  // Counting from i + 1 keeps theme 0 away from zero. Themes 0, 1 and 2 get f = 0.1, 0.2 and 0.3,
  // with distances 5, 10, 15 and 100, 200, 300, so a value read back tells which theme it came
  // from.
  const float f = 0.1f * static_cast<float>(i + 1);
  engine::SkyMaterial sky;
  sky.name = "Sky" + std::to_string(i);
  return {{f, 0.0f, 0.0f, 1.0f},
          {0.0f, f, 0.0f, 1.0f},
          {0.0f, 0.0f, f, 1.0f},
          {f, f, f, 1.0f},
          5.0f * static_cast<float>(i + 1),
          100.0f * static_cast<float>(i + 1),
          sky};
}

// SetUp only registers the scene's builder. A test first sets the counts, flags and tweak it
// wants, then calls Load(); Build reads them at that moment, so a later change has no effect until
// the scene is loaded again.
class LevelScene : public SdkTest {
 protected:
  int levelCount = 10;
  int carCount = 4;
  bool withSdk = true;
  bool withBanner = false;                   // starts the ad SDK, so interstitials load
  // Build calls it after wiring the manager's references and level table, so it can replace or
  // clear what was set there. An empty function is skipped.
  std::function<void(LevelManager&)> tweak;  // changes the manager's fields before it is created

  // Build assigns these references, so they are unset until Load() has run, and a second load
  // points them at the new objects.
  engine::Ref<LevelManager> manager;
  engine::Ref<PessengerData> tally;
  engine::Ref<ThemeManager> themes;
  engine::Ref<engine::SplineFollower> follower;
  engine::Ref<engine::VirtualCamera> startCam, endCam;
  engine::Ref<engine::Transform> startMarker, endMarker;
  std::vector<engine::Ref<engine::GameObject>> roots, cars, decor;
  std::vector<engine::Ref<engine::SplineComputer>> tracks;

  static constexpr int kThemes = 3;

  void SetUp() override {
    SdkTest::SetUp();
    // The lambda captures the fixture and runs at load time, not here, which is what lets a test
    // change the fields after SetUp.
    engine.scenes().Register("GameScene", [this] { Build(); });
  }
  void Load() { engine.scenes().LoadSceneNow("GameScene"); }

  // Cycles through 1 to carCount: with four cars, levels 0 to 5 want 1, 2, 3, 4, 1 and 2. carCount
  // must not be zero when levels are built, since it is the divisor.
  static int RowCars(int i, int carCount) { return 1 + i % carCount; }
  // The level index is the x coordinate, so a marker's position shows which level placed it: level
  // 3 starts at (3, 1, 2) and ends at (3, 1, 80).
  static engine::Vec3 StartPointOf(int i) { return {static_cast<float>(i), 1.0f, 2.0f}; }
  static engine::Vec3 EndPointOf(int i) { return {static_cast<float>(i), 1.0f, 80.0f}; }

  // Which level roots are switched on, by index.
  std::vector<int> ActiveLevels() const {
    // Reads the root's own switch, not its parents', and returns indices in ascending order; an
    // empty result means no level is on.
    std::vector<int> on;
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i]->activeSelf()) on.push_back(static_cast<int>(i));
    return on;
  }
  int CarsOn() const {
    int n = 0;
    for (const auto& c : cars) n += c->activeSelf() ? 1 : 0;
    return n;
  }
  // Returns the total first, then the current count. It dereferences the tally and both texts, so
  // it needs a loaded scene.
  std::vector<std::string> Shown() const { return {tally->totalPes->text(), tally->currentPes->text()}; }

 private:
  void Build() {
    // The service components join the controller on one hub object, so the optional parts below
    // share that owner.
    engine::GameObject* hub = &BuildHubs().controller->gameObject();
    if (withSdk) {
      auto* sdk = hub->AddComponent<SdkManager>();
      sdk->inter = hub->AddComponent<Interstitial>();
    }
    if (withBanner) hub->AddComponent<Banner>();

    PessengerData* data = BuildTally();
    data->TotalPessenger = 99;  // whatever the scene held: the manager starts the count afresh
    data->currentPessenger = 42;
    tally = data;

    auto* theme = engine::GameObject::Create("Themes")->AddComponent<ThemeManager>();
    // Build runs again on a reload. Without this clear the list would keep entries from the
    // previous scene ahead of the new ones.
    decor.clear();
    for (int i = 0; i < kThemes; ++i) {
      engine::GameObject* d = engine::GameObject::Create("Decor" + std::to_string(i));
      // Decor starts switched off, so an active piece must have been turned on after this point.
      d->SetActive(false);
      decor.emplace_back(d);
      theme->_themeColor.push_back({ThemeFor(i), {d}});
    }
    themes = theme;

    follower = engine::GameObject::Create("Bus")->AddComponent<engine::SplineFollower>();
    startCam = engine::GameObject::Create("StartCam")->AddComponent<engine::VirtualCamera>();
    endCam = engine::GameObject::Create("EndCam")->AddComponent<engine::VirtualCamera>();
    // Iterates over the addresses of the two members, so one body can create both objects, choose
    // the name by address and store the result in the right field.
    for (auto* marker : {&startMarker, &endMarker}) {
      engine::GameObject* m =
          engine::GameObject::Create(marker == &startMarker ? "StartMarker" : "EndMarker");
      // No level uses this spot, as start and end points have x of at least 0 and y of 1. A marker
      // still here has not been placed.
      m->transform().SetPosition({-5.0f, -5.0f, -5.0f});
      m->SetActive(false);
      *marker = &m->transform();
    }
    cars.clear();
    for (int i = 0; i < carCount; ++i) {
      engine::GameObject* car = engine::GameObject::Create("Car" + std::to_string(i));
      // The cars begin switched off, so CarsOn() counts just those enabled later.
      car->SetActive(false);
      cars.emplace_back(car);
    }

    auto* levelManager = engine::GameObject::Create("Levels")->AddComponent<LevelManager>();
    roots.clear();
    tracks.clear();
    for (int i = 0; i < levelCount; ++i) {
      engine::GameObject* root = engine::GameObject::Create("Level" + std::to_string(i));
      // Roots stand 1000 units apart along z, which keeps the levels from sharing a location.
      root->transform().SetPosition({0.0f, 0.0f, 1000.0f * static_cast<float>(i)});
      root->SetActive(false);
      auto* level = root->AddComponent<LevelData>();
      auto* track =
          engine::GameObject::Create("Track", &root->transform())->AddComponent<engine::SplineComputer>();
      track->SetPoints({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 50.0f}, {10.0f, 0.0f, 100.0f}});
      level->initialSpline = track;
      // Rises by 0.05 a level: 0.05 for level 0 and 0.5 for level 9, so no two levels share a
      // value.
      level->startPostion = 0.05f * static_cast<float>(i + 1);
      engine::GameObject* start = engine::GameObject::Create("Start", &root->transform());
      start->transform().SetPosition(StartPointOf(i));
      // The start's yaw grows by 10 degrees a level, from 0 at level 0 to 90 at level 9, while the
      // ends all face 180 degrees.
      start->transform().SetLocalEulerAngles({0.0f, 10.0f * static_cast<float>(i), 0.0f});
      engine::GameObject* end = engine::GameObject::Create("End", &root->transform());
      end->transform().SetPosition(EndPointOf(i));
      end->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
      level->startPoint = &start->transform();
      level->endPoint = &end->transform();
      roots.emplace_back(root);
      tracks.emplace_back(track);
      // Mixes cycles of different length so neighbouring levels differ. With the default four
      // cars, level 5 gets 1 + 5 % 4 = 2 cars, theme 5 % 3 = 2, and vectors whose z is -5 and 5.
      levelManager->levels.push_back({level,
                                      RowCars(i, carCount),
                                      i % kThemes,
                                      {0.0f, 3.0f, -static_cast<float>(i)},
                                      {0.0f, 5.0f, static_cast<float>(i)}});
    }
    levelManager->splineFollower = follower;
    for (const auto& c : cars) levelManager->cooster.push_back(c);
    levelManager->pessengerData = data;
    levelManager->themeManager = theme;
    levelManager->startPoint = startMarker;
    levelManager->endPoint = endMarker;
    levelManager->startCam = startCam;
    levelManager->EndCam = endCam;
    if (tweak) tweak(*levelManager);
    manager = levelManager;
  }
};

}  // namespace holdline::testing
