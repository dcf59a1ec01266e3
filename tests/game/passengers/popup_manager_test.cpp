/*
 * Exercises the popup manager from a request to a placed popup. A request names a type, the
 * manager looks up that type's holder, takes a popup from its pool and places it either over a
 * world point, through the main camera and the canvas size, or at random on a disc around the
 * container's centre. The fixture owns the holders and registers the scene builder, so that a
 * reload can run the same setup again. Requests that cannot be met, for want of a pool, a free
 * popup or a camera, must show nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/game/passengers/popup_fixture.hpp"

using namespace engine;
using holdline::testing::Holder;
using holdline::testing::PopupScene;
using Olvesta::PopUp;
using Olvesta::PopupManager;

namespace {

class PopupManagerTest : public holdline::testing::EngineTest, public PopupScene {
 protected:
  // Made outside the scene builder, so the holders outlive a scene and are handed to the next
  // manager on a reload.
  std::shared_ptr<Olvesta::PopUpDataHolder> smile = Holder(PopupType::Smile, 3, "Smile");
  std::shared_ptr<Olvesta::PopUpDataHolder> sad = Holder(PopupType::Sad, 2, "Sad");
  Ref<PopupManager> manager;

  void SetUp() override {
    // Registered by name instead of being run directly, which lets the reload test build the scene
    // a second time.
    engine.scenes().Register("GameScene", [this] {
      BuildStage();
      manager = AddManager({smile, sad});
    });
    engine.scenes().LoadSceneNow("GameScene");
  }
  std::vector<PopUp*> Showing() { return PopupScene::Showing(*container); }
  // Gives the last one in search order, which need not be the one popped last; the tests call it
  // with a single popup showing. Null when none shows.
  PopUp* Last() {
    auto showing = Showing();
    return showing.empty() ? nullptr : showing.back();
  }
};

TEST_F(PopupManagerTest, EveryPoolIsFilledInactiveUnderTheContainerAtStartUp) {
  EXPECT_EQ(PopupManager::Instance.Get(), manager.Get());
  std::vector<PopUp*> all;
  container->GetComponentsInChildren<PopUp>(all, true);
  // 3 smiles and 2 sads; the search includes inactive objects, or it would find none.
  EXPECT_EQ(all.size(), 5u);
  EXPECT_TRUE(Showing().empty());
  ASSERT_EQ(manager->poolerDictionary.size(), 2u);
  for (const auto& holder : {smile, sad}) {
    // The dictionary shares the very holder passed in, not a copy, so the tests can inspect the
    // pool through their own pointer.
    EXPECT_EQ(manager->poolerDictionary.at(holder->popupType), holder);
    EXPECT_EQ(holder->poolContainer.Get(), &container->transform());
    ASSERT_TRUE(holder->pool);
    ASSERT_EQ(holder->pool->Count(), holder->poolSize);
    for (int i = 0; i < holder->poolSize; ++i) {
      PopUp* p = holder->pool->instances[static_cast<std::size_t>(i)].Get();
      EXPECT_EQ(p->poolID, i);
      EXPECT_EQ(p->pool, holder->pool.get());
      EXPECT_EQ(p->transform().parent(), &container->transform());
    }
  }
}

struct PlacementCase {
  Vec2 viewport;
  Vec2 local;  // in the container, canvas units (the canvas is 1080 x 1920)
};

// Inherits the whole scene, so each case starts with fresh pools and a single popup.
class Placement : public PopupManagerTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, AWorldPointLandsOverItsViewportPosition) {
  GameObject* target = Make("Target");
  const Vec2 v = GetParam().viewport;
  // Goes from viewport to world, so the manager has to make the trip back. The 10 units of depth
  // must not leak into the popup, whose z stays 0.
  target->transform().SetPosition(camera->ViewportToWorldPoint({v.x, v.y, 10.0f}));
  manager->PopMessage(PopupType::Smile, 0.0f, &target->transform(), true);
  PopUp* popup = Last();
  ASSERT_NE(popup, nullptr);
  const Vec3 p = popup->transform().localPosition();
  EXPECT_NEAR(p.x, GetParam().local.x, 0.05f);
  EXPECT_NEAR(p.y, GetParam().local.y, 0.05f);
  EXPECT_EQ(p.z, 0.0f);
}

// Local = (viewport - 0.5) * canvas size, so {0.25, 0.75} gives -0.25 * 1080 = -270 and 0.25 *
// 1920 = 480. Its unequal signs would expose a flipped or swapped axis that the centre cannot.
INSTANTIATE_TEST_SUITE_P(Viewport, Placement,
                         ::testing::Values(PlacementCase{{0.5f, 0.5f}, {0.0f, 0.0f}},
                                           PlacementCase{{1.0f, 1.0f}, {540.0f, 960.0f}},
                                           PlacementCase{{0.0f, 0.0f}, {-540.0f, -960.0f}},
                                           PlacementCase{{0.25f, 0.75f}, {-270.0f, 480.0f}}));

TEST_F(PopupManagerTest, WorldPlacementResetsTheRotationAndReadsTheCanvasAnew) {
  GameObject* target = Make("Target");
  target->transform().SetPosition(camera->ViewportToWorldPoint({1.0f, 1.0f, 5.0f}));
  manager->PopMessage(PopupType::Smile, 0.0f, &target->transform(), true);
  PopUp* first = Last();
  // Turned before it is freed, so the reused popup comes back carrying 30 degrees for the manager
  // to reset.
  first->transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  first->FreePool();

  canvasRect->gameObject().GetComponent<Canvas>()->SetReferenceResolution({540.0f, 960.0f});
  canvasRect->gameObject().GetComponent<Canvas>()->SetMatchWidthOrHeight(0.0f);
  manager->PopMessage(PopupType::Smile, 0.0f, &target->transform(), true);
  PopUp* again = Last();
  ASSERT_EQ(again, first);
  // Viewport x 1 is the right edge, half the canvas width from the centre. The width is read after
  // the change, so a size cached at start-up would miss it.
  EXPECT_NEAR(again->transform().localPosition().x, canvasRect->rect().width * 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(again->transform().localEulerAngles()), 0.0f, 1e-3f);
}

TEST_F(PopupManagerTest, AFreedPopupIsTheNextOneOut) {
  manager->PopMessage(PopupType::Smile, 0.0f, &manager->transform(), true);
  PopUp* first = Last();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->poolID, smile->poolSize - 1);  // ascending pushes: the highest index comes first
  first->FreePool();
  EXPECT_FALSE(first->gameObject().activeSelf());
  manager->PopMessage(PopupType::Smile, 0.0f, &manager->transform(), true);
  EXPECT_EQ(Last(), first);
}

TEST_F(PopupManagerTest, AFullPoolYieldsNoneHarmlessly) {
  // Four requests meet a pool of two; the last two find it dry, and that is not an error.
  for (int i = 0; i < 4; ++i) manager->PopMessage(PopupType::Sad, 0.0f, &manager->transform(), true);
  auto showing = Showing();
  ASSERT_EQ(showing.size(), 2u);
  EXPECT_EQ(log.ErrorCount(), 0);
  // Frees one slot, so the next request succeeds and the number showing returns to 2.
  showing.front()->FreePool();
  manager->PopMessage(PopupType::Sad, 0.0f, &manager->transform(), true);
  EXPECT_EQ(Showing().size(), 2u);
  driver.Step();
}

struct CountCase {
  float value;
  std::size_t shown;
};

class RandomCount : public PopupManagerTest, public ::testing::WithParamInterface<CountCase> {};

// A fraction counts as one more: 2.5 shows 3, as 0, 1 and 2 all lie below it. Zero and negative
// values show none, and 10 stops at the 3 the pool holds.
TEST_P(RandomCount, ShowsAsManyAsTheValueCountsOnTheDisc) {
  manager->PopMessage(PopupType::Smile, GetParam().value);
  auto showing = Showing();
  EXPECT_EQ(showing.size(), GetParam().shown);
  for (PopUp* p : showing) {
    const Vec3 at = p->transform().localPosition();
    // The disc has a radius of 200 canvas units; the small margin absorbs float rounding.
    EXPECT_LE(glm::length(Vec2{at.x, at.y}), 200.0f + 1e-3f);
    EXPECT_EQ(at.z, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, RandomCount,
                         ::testing::Values(CountCase{-1.0f, 0}, CountCase{0.0f, 0}, CountCase{1.0f, 1},
                                           CountCase{2.5f, 3}, CountCase{10.0f, 3}));  // the pool holds 3

TEST_F(PopupManagerTest, RandomPlacementSpreadsOverTheDiscAndKeepsTheRotation) {
  // A fixed seed makes the draws repeatable, so the statistical limits below cannot fail by
  // chance.
  Random::Global().Seed(7);
  float farthest = 0.0f;
  Vec2 sum{0.0f};
  const int draws = 400;
  for (int i = 0; i < draws; ++i) {
    manager->PopMessage(PopupType::Smile, 0.0f, nullptr);
    PopUp* p = Last();
    ASSERT_NE(p, nullptr);
    const Vec3 at = p->transform().localPosition();
    farthest = std::max(farthest, glm::length(Vec2{at.x, at.y}));
    sum += Vec2{at.x, at.y};
    p->transform().SetLocalEulerAngles({0.0f, 0.0f, 15.0f});
    // Freed in every round, or the pool of 3 would run dry on the fourth draw.
    p->FreePool();
  }
  EXPECT_LE(farthest, 200.0f + 1e-3f);
  EXPECT_GT(farthest, 150.0f);
  // Points spread evenly over a disc of radius 200 deviate by 100 per axis, so the mean of 400
  // strays by about 100 / 20 = 5. A limit of 30 leaves ample room yet catches a lopsided spread.
  EXPECT_LT(glm::length(sum / static_cast<float>(draws)), 30.0f);
  manager->PopMessage(PopupType::Smile, 0.0f, nullptr, false);
  // The popup was freed at 15 degrees, and disc placement must leave that as it was.
  EXPECT_NEAR(Last()->transform().localEulerAngles().z, 15.0f, 1e-3f);
}

TEST_F(PopupManagerTest, ATypeWithoutAPoolShowsNothingSilently) {
  // Drops the lines written during start-up, so that an empty log means these three requests wrote
  // nothing.
  log.Clear();
  manager->PopMessage(PopupType::Cash, 0.0f, &manager->transform(), true);
  manager->PopMessage(PopupType::Happy, 3.0f);
  manager->PopMessage(PopupType::Cool, 1.0f, nullptr);
  EXPECT_TRUE(Showing().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PopupManagerTest, ASecondManagerLeavesTheInstanceAndBuildsItsOwnPools) {
  GameObject* otherContainer = Make("OtherPopups", &canvasRect->transform());
  otherContainer->AddComponent<RectTransform>();
  auto otherSmile = Holder(PopupType::Smile, 2, "OtherSmile");
  PopupManager* second = AddManager({otherSmile}, otherContainer);
  EXPECT_EQ(PopupManager::Instance.Get(), manager.Get());
  EXPECT_EQ(otherSmile->pool->Count(), 2);

  // The target's transform belongs to the second manager, yet the popup appears in the first one's
  // container: the instance decides, not the target.
  PopupManager::Instance->PopMessage(PopupType::Smile, 0.0f, &second->transform(), true);
  EXPECT_EQ(Showing().size(), 1u);
  EXPECT_TRUE(PopupScene::Showing(*otherContainer).empty());
}

TEST_F(PopupManagerTest, ARepeatedTypeKeepsTheFirstHolder) {
  auto cool = Holder(PopupType::Cool, 1, "Cool");
  auto again = Holder(PopupType::Cool, 4, "CoolAgain");
  PopupManager* second = AddManager({cool, again});
  EXPECT_TRUE(log.HasFragment("second pool for popup type 2"));
  EXPECT_EQ(second->poolerDictionary.size(), 1u);
  EXPECT_EQ(second->poolerDictionary.at(PopupType::Cool), cool);
  // The rejected holder is not even filled, so no clones are left without an entry in the
  // dictionary.
  EXPECT_FALSE(again->pool);
}

TEST_F(PopupManagerTest, WithoutAMainCameraAWorldRequestShowsNothing) {
  Destroy(camera);
  // The camera has to be gone before the request, and destruction needs a step to finish.
  driver.Step();
  manager->PopMessage(PopupType::Smile, 0.0f, &manager->transform(), true);
  EXPECT_TRUE(Showing().empty());
  EXPECT_TRUE(log.HasFragment("no main camera"));
  manager->PopMessage(PopupType::Smile, 0.0f, nullptr, false);  // the disc needs no camera
  EXPECT_EQ(Showing().size(), 1u);
}

// Any component can pop a reaction over itself through the singleton.
struct Reactor : Component {
  void Update() override {
    // Runs in the first frame only; without the flag each later frame would take another popup
    // until the pool of 2 was empty.
    if (!done) PopupManager::Instance->PopMessage(PopupType::Sad, 0.0f, &transform(), true);
    done = true;
  }
  bool done = false;
};

TEST_F(PopupManagerTest, AnyComponentCanPopOverAWorldPoint) {
  GameObject* reactor = Make("Reactor");
  // Straight ahead of the camera at the origin, so it projects to the viewport centre, which is
  // local (0, 0).
  reactor->transform().SetPosition({0.0f, 0.0f, 8.0f});
  reactor->AddComponent<Reactor>();
  driver.Step();
  ASSERT_EQ(Showing().size(), 1u);
  EXPECT_NEAR(glm::length(Last()->transform().localPosition()), 0.0f, 1e-3f);
}

TEST_F(PopupManagerTest, TheHoldersServeTheNextSceneAfterAReload) {
  manager->PopMessage(PopupType::Smile, 0.0f, &manager->transform(), true);
  PopUp* old = Last();
  // Becomes empty when the popup is destroyed, whereas the raw pointer would dangle after the
  // reload.
  Ref<PopUp> oldRef = old;
  engine.scenes().LoadScene("GameScene");
  driver.Step();
  EXPECT_FALSE(oldRef);
  // All 3 are free although one was showing when the scene ended, so the pool was refilled and not
  // carried over.
  EXPECT_EQ(smile->pool->FreeCount(), smile->poolSize);
  manager->PopMessage(PopupType::Smile, 0.0f, &manager->transform(), true);
  EXPECT_EQ(Showing().size(), 1u);
}

struct TextCase {
  float value;
  const char* shown;
};

class RevenueText : public PopupManagerTest, public ::testing::WithParamInterface<TextCase> {};

// Whole numbers lose their decimals, 5.0 giving "+5", while fractions keep just the digits they
// need.
TEST_P(RevenueText, ShowsAPlusAndTheNumber) {
  manager->PopMessage(PopupType::Smile, 0.0f, nullptr);
  PopUp* p = Last();
  p->Settext(GetParam().value);
  EXPECT_EQ(p->revenueText->text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, RevenueText,
                         ::testing::Values(TextCase{5.0f, "+5"}, TextCase{2.5f, "+2.5"},
                                           TextCase{12.0f, "+12"}, TextCase{0.25f, "+0.25"}));

TEST_F(PopupManagerTest, SettextWithoutALabelDoesNothing) {
  manager->PopMessage(PopupType::Smile, 0.0f, nullptr);
  PopUp* p = Last();
  // Only the label goes; the popup stays, so Settext has to test its reference before writing.
  Destroy(&p->revenueText->gameObject());
  driver.Step();
  p->Settext(3.0f);
  EXPECT_FALSE(p->revenueText);
}

}  // namespace
