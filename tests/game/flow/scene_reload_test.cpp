// The complete and fail screens' controls reload the game scene: SceneLoad asynchronously (by
// name, or the active scene when no name is set), LoadScene at once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/load_scene.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/scene_load.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// Shows the complete or fail panel when the run ends, as the screens do.
struct ResultPanels : Component {
  Ref<GameObject> complete, fail;
  int* heard = nullptr;  // counts every event this scene's panels hear
  // BuildGame assigns the panels and the counter after adding this component, so the code relies
  // on OnCreate running later than those assignments.
  void OnCreate() override {
    complete->SetActive(false);
    fail->SetActive(false);
    GameController::onLevelComplete.Add([this] {
      ++*heard;
      complete->SetActive(true);
    });
    GameController::onLevelFail.Add([this] {
      ++*heard;
      fail->SetActive(true);
    });
  }
};

// Chooses how the buttons are wired: SceneLoad with no name set, SceneLoad with a name, or
// LoadScene with its default name.
enum class Control { SceneLoadReload, SceneLoadByName, LoadSceneGiven };

struct ReloadCase {
  // Also becomes the suffix of the generated test name, so it must be unique and limited to
  // characters GoogleTest accepts there.
  const char* name;
  Control control;
  GameState ending;
  // Lets GoogleTest print the case by name in its messages instead of dumping the bytes of the
  // struct.
  friend std::ostream& operator<<(std::ostream& os, const ReloadCase& c) { return os << c.name; }
};

class SceneReloadFixture : public holdline::testing::EngineTest {
 protected:
  void SetUpScenes(Control control) {
    // This builder only counts. Most tests use it to show that the wrong scene was not loaded, and
    // one loads it on purpose.
    engine.scenes().Register("Splash", [this] { ++splashBuilds; });
    engine.scenes().Register("GameScene", [this, control] { BuildGame(control); });
    engine.scenes().LoadSceneNow("GameScene");
    driver.Step();
  }

  void BuildGame(Control control) {
    // Raised before it is used as an index, so the first scene reports to heardBy[1] and slot 0
    // stays unused. The array of eight has room for seven builds in one test.
    ++builds;
    GameObject* hub = GameObject::Create("Hub");
    hub->AddComponent<GameController>();
    hub->AddComponent<EventManager>();
    hub->AddComponent<ReferenceManager>()->eventManager = hub->GetComponent<EventManager>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* complete = Panel("Complete", *canvas);
    GameObject* fail = Panel("Fail", *canvas);
    auto* panels = GameObject::Create("Screens")->AddComponent<ResultPanels>();
    panels->complete = complete;
    panels->fail = fail;
    // Points into the fixture, which outlives the scenes, so a test can still read the count of a
    // scene that has been replaced.
    panels->heard = &heardBy[builds];

    // The same control on both screens: "Next" on complete, "Retry" on fail.
    for (GameObject* panel : {complete, fail}) {
      Button* button = MakeButton(panel == complete ? "Next" : "Retry", *panel);
      switch (control) {
        case Control::SceneLoadReload: {
          // The loop handles the complete panel first and the fail panel second, so sceneLoad ends
          // up naming the loader on the Retry button.
          auto* loader = button->gameObject().AddComponent<SceneLoad>();
          button->onClick.Add(loader, &SceneLoad::ReloadScene);
          sceneLoad = loader;
          break;
        }
        case Control::SceneLoadByName: {
          auto* loader = button->gameObject().AddComponent<SceneLoad>();
          loader->sceneName = "GameScene";
          button->onClick.Add(loader, &SceneLoad::LoadScene);
          sceneLoad = loader;
          break;
        }
        case Control::LoadSceneGiven: {
          auto* loader = button->gameObject().AddComponent<LoadScene>();
          // No scene name is assigned here, so the button depends on the component's own default.
          button->onClick.Add(loader, &LoadScene::LoadGivenScene);
          break;
        }
      }
      (panel == complete ? nextButton : retryButton) = button;
    }
  }

  static GameObject* Panel(const char* name, GameObject& canvas) {
    GameObject* p = GameObject::Create(name, &canvas.transform());
    // Anchors at opposite corners with no extra size stretch the panel over the whole canvas.
    p->AddComponent<RectTransform>(
        RectTransformDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
    return p;
  }
  static Button* MakeButton(const char* name, GameObject& panel) {
    GameObject* b = GameObject::Create(name, &panel.transform());
    b->AddComponent<RectTransform>(RectTransformDesc{.sizeDelta = {400.0f, 200.0f}});
    b->AddComponent<Image>();
    return b->AddComponent<Button>();
  }

  // Taps the button of the screen the ending shows.
  void TapEndScreenButton(GameState ending) {
    // The caller must have raised the ending first, since the panels, and the buttons in them,
    // start hidden.
    Button* button = (ending == GameState::Complete ? nextButton : retryButton).Get();
    ASSERT_NE(button, nullptr);
    // Taps the middle of the button on screen, so the press passes through input handling instead
    // of calling onClick directly.
    driver.Tap(button->GetComponent<RectTransform>()->ScreenRect().center());
  }

  int builds = 0;
  int splashBuilds = 0;
  int heardBy[8] = {};
  Ref<Button> nextButton, retryButton;
  Ref<SceneLoad> sceneLoad;  // the last SceneLoad built, if any
};

class SceneReloadTest : public SceneReloadFixture, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(SceneReloadTest, TheEndScreensControlLoadsAFreshGameScene) {
  const ReloadCase c = GetParam();
  SetUpScenes(c.control);
  // Raising the state is what shows the matching panel. The count of 1 confirms that the first
  // scene heard it before the tap.
  GameController::changeGameState.Raise(c.ending);
  ASSERT_EQ(heardBy[1], 1);

  TapEndScreenButton(c.ending);
  // Stepping until the second build suits both kinds of control, since the asynchronous ones need
  // more than one frame; it gives up after one second.
  ASSERT_TRUE(driver.StepUntil([&] { return builds == 2; }, 1.0f));
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "GameScene");
  EXPECT_EQ(splashBuilds, 0);

  // Only the new scene hears the next ending, and its screens start hidden.
  driver.Step();
  ASSERT_TRUE(retryButton);
  EXPECT_FALSE(retryButton->gameObject().activeInHierarchy());
  // Both scenes' handlers would react to this if the old ones were still registered. Slot 1
  // staying at 1 while slot 2 reaches 1 shows that only the new panels are listening.
  GameController::changeGameState.Raise(GameState::Fail);
  EXPECT_EQ(heardBy[1], 1);
  EXPECT_EQ(heardBy[2], 1);
  driver.StepSeconds(0.5f);
  EXPECT_EQ(builds, 2);  // one tap, one load
}

// Runs four of the six pairings of control and ending: the reload from both screens, the named
// load from the complete screen and the immediate load from the fail screen.
INSTANTIATE_TEST_SUITE_P(
    Controls, SceneReloadTest,
    ::testing::Values(ReloadCase{"NextReloadsTheActiveScene", Control::SceneLoadReload, GameState::Complete},
                      ReloadCase{"RetryReloadsTheActiveScene", Control::SceneLoadReload, GameState::Fail},
                      ReloadCase{"NextLoadsTheNamedScene", Control::SceneLoadByName, GameState::Complete},
                      ReloadCase{"RetryLoadsTheGivenSceneAtOnce", Control::LoadSceneGiven, GameState::Fail}),
    [](const auto& info) { return std::string(info.param.name); });

// A separate suite is needed because GoogleTest does not allow TEST_F and TEST_P to share one
// suite name.
class SceneLoadTest : public SceneReloadFixture {};

TEST_F(SceneLoadTest, ReloadWithoutANameTakesTheActiveScenesName) {
  SetUpScenes(Control::SceneLoadReload);
  ASSERT_TRUE(sceneLoad);
  EXPECT_TRUE(sceneLoad->sceneName.empty());
  sceneLoad->ReloadScene();
  // The reload stores the active scene's name in the field, so the component no longer has an
  // empty name afterwards.
  EXPECT_EQ(sceneLoad->sceneName, "GameScene");
  ASSERT_TRUE(driver.StepUntil([&] { return builds == 2; }, 1.0f));
}

TEST_F(SceneLoadTest, LoadWithAnEmptyNameIsIgnored) {
  SetUpScenes(Control::SceneLoadByName);
  sceneLoad->sceneName.clear();
  sceneLoad->LoadScene();
  // Waits a full second, so a load that had started in the background would have had time to show
  // up as a build.
  driver.StepSeconds(1.0f);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(splashBuilds, 0);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SceneLoadTest, LoadByNameLoadsThatScene) {
  SetUpScenes(Control::SceneLoadByName);
  sceneLoad->sceneName = "Splash";
  sceneLoad->LoadScene();
  ASSERT_TRUE(driver.StepUntil([&] { return splashBuilds == 1; }, 1.0f));
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Splash");
  // The hub belonged to the game scene, so its absence shows that Splash replaced that scene and
  // was not added beside it.
  EXPECT_EQ(Find("Hub"), nullptr);
}

TEST_F(SceneLoadTest, TheAsynchronousReloadSwitchesInOnceReady) {
  SetUpScenes(Control::SceneLoadReload);
  sceneLoad->ReloadScene();
  // One frame is not enough for the asynchronous load, so the old scene must still be the one in
  // place.
  driver.Step();
  EXPECT_EQ(builds, 1);  // still loading
  ASSERT_TRUE(driver.StepUntil([&] { return builds == 2; }, 0.5f));
}

TEST_F(SceneLoadTest, ASecondRequestWhileLoadingIsIgnored) {
  SetUpScenes(Control::SceneLoadReload);
  sceneLoad->ReloadScene();
  // The step puts the second request in the middle of the first load, before the new scene has
  // been built.
  driver.Step();
  sceneLoad->ReloadScene();
  ASSERT_TRUE(driver.StepUntil([&] { return builds == 2; }, 0.5f));
  // The extra half second would reveal a second request that had been queued instead of dropped,
  // as builds would then reach 3.
  driver.StepSeconds(0.5f);
  EXPECT_EQ(builds, 2);
  EXPECT_TRUE(log.Has("SceneLoad: a load is already running; this request is ignored"));
}

TEST_F(SceneLoadTest, LoadGivenSceneDefaultsToTheGameScene) {
  SetUpScenes(Control::LoadSceneGiven);
  ASSERT_TRUE(retryButton);
  auto* loader = retryButton->GetComponent<LoadScene>();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->sceneName, "GameScene");
  loader->LoadGivenScene();
  // A single step is enough here, unlike the asynchronous reload, which is still loading after
  // one.
  driver.Step();
  EXPECT_EQ(builds, 2);
}

}  // namespace
