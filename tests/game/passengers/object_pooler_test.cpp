/*
 * Checks a pool that clones a template up front, keeps the clones inactive and hands them out as a
 * stack. The tests fill it with Initialize, take popups with GetNew and return them with Free or
 * through the popup's own FreePool, which relies on a pointer back to the pool. The rest cover bad
 * input and the two orders of destruction: the pool first, or its objects first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/game/passengers/popup_fixture.hpp"

using namespace engine;
using holdline::testing::PopupTemplate;
using Olvesta::ObjectPooler;
using Olvesta::PopUp;

namespace {

class ObjectPoolerTest : public holdline::testing::EngineTest {
 protected:
  Template smile = PopupTemplate("Smile");
  // Held by pointer so that a test can destroy the pool while its popups live on.
  std::unique_ptr<ObjectPooler<PopUp>> pool = std::make_unique<ObjectPooler<PopUp>>();
};

TEST_F(ObjectPoolerTest, WithoutAParentTheClonesLiveUnderANewRootNamedAfterTheTemplate) {
  pool->Initialize(3, smile);
  GameObject* root = Find("Smiles");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform().parent(), nullptr);
  EXPECT_EQ(root->transform().childCount(), 3);
  for (Transform* child : root->transform().children()) EXPECT_FALSE(child->gameObject().activeSelf());
  EXPECT_EQ(pool->FreeCount(), 3);
}

TEST_F(ObjectPoolerTest, ClonesKeepTheirWorldPlacementUnderTheParent) {
  GameObject* parent = Make("Parent");
  // Under a parent at x 10 with scale 2, keeping world x 1 needs a local x of (1 - 10) / 2 = -4.5;
  // keeping the local values instead would put it at 12.
  parent->transform().SetPosition({10.0f, 0.0f, 0.0f});
  parent->transform().SetLocalScale(Vec3{2.0f});
  Template offset("Offset", [](GameObject& root) {
    root.AddComponent<PopUp>();
    root.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  });
  pool->Initialize(1, offset, &parent->transform());
  PopUp* p = pool->instances[0].Get();
  EXPECT_EQ(p->transform().parent(), &parent->transform());
  const Vec3 world = p->transform().position();
  EXPECT_NEAR(world.x, 1.0f, 1e-4f);
  EXPECT_NEAR(world.y, 2.0f, 1e-4f);
  EXPECT_NEAR(world.z, 3.0f, 1e-4f);
}

TEST_F(ObjectPoolerTest, HandsOutLastInFirstOutAndRunsDry) {
  pool->Initialize(3, smile);
  PopUp* a = pool->GetNew();
  PopUp* b = pool->GetNew();
  PopUp* c = pool->GetNew();
  ASSERT_TRUE(a && b && c);
  // The clones are stacked in the order 0, 1, 2, so the highest id comes off first.
  EXPECT_THAT((std::vector<int>{a->poolID, b->poolID, c->poolID}), ::testing::ElementsAre(2, 1, 0));
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(pool->GetNew(), nullptr);
  pool->Free(b);
  EXPECT_FALSE(b->gameObject().activeSelf());
  // Freed after b, so a lies on top and comes out before it.
  pool->Free(a);
  EXPECT_EQ(pool->GetNew(), a);
  EXPECT_EQ(pool->GetNew(), b);
  EXPECT_EQ(pool->GetNew(), nullptr);
}

TEST_F(ObjectPoolerTest, ASecondFreeOfOneObjectCannotHandItOutTwice) {
  pool->Initialize(2, smile);
  PopUp* a = pool->GetNew();
  a->FreePool();
  // Were this accepted, the free count would be 3 for two objects, and the two calls below could
  // return the same popup.
  a->FreePool();
  EXPECT_TRUE(log.HasFragment("freed twice"));
  EXPECT_EQ(pool->FreeCount(), 2);
  PopUp* first = pool->GetNew();
  PopUp* second = pool->GetNew();
  EXPECT_NE(first, second);
  EXPECT_EQ(pool->GetNew(), nullptr);
}

TEST_F(ObjectPoolerTest, AnObjectOfAnotherPoolIsLeftAlone) {
  pool->Initialize(1, smile);
  ObjectPooler<PopUp> other;
  other.Initialize(1, PopupTemplate("Sad"));
  PopUp* foreign = other.GetNew();
  // The refusal must leave the popup showing, since its own pool still counts it as handed out.
  pool->Free(foreign);
  EXPECT_TRUE(foreign->gameObject().activeSelf());
  EXPECT_EQ(pool->FreeCount(), 1);
  EXPECT_TRUE(log.HasFragment("not from this pool"));
}

TEST_F(ObjectPoolerTest, ATemplateWithoutThePooledComponentFillsNothing) {
  Template plain("Plain", [](GameObject& root) { root.AddComponent<RectTransform>(); });
  pool->Initialize(4, plain);
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(pool->GetNew(), nullptr);
  // One error for four requested clones: the fault is reported once, not per clone.
  EXPECT_EQ(log.ErrorCount(), 1);
  // Destruction takes effect during a step, so the stray clone is looked for afterwards.
  driver.Step();
  EXPECT_EQ(Find("Plain"), nullptr);  // the stray clone is gone
}

TEST_F(ObjectPoolerTest, ANegativeSizeGivesAnEmptyPool) {
  pool->Initialize(-2, smile);
  EXPECT_EQ(pool->Count(), 0);
  EXPECT_EQ(pool->GetNew(), nullptr);
  EXPECT_TRUE(log.HasFragment("below zero"));
}

TEST_F(ObjectPoolerTest, APoolThatGoesFirstDetachesItsObjects) {
  pool->Initialize(2, smile);
  PopUp* p = pool->GetNew();
  // The popups belong to the scene and outlive the pool, so it has to clear their back pointers or
  // FreePool would follow a dangling one.
  pool.reset();
  EXPECT_EQ(p->pool, nullptr);
  p->FreePool();  // harmless
  EXPECT_TRUE(p->gameObject().activeSelf());
}

TEST_F(ObjectPoolerTest, ObjectsDestroyedWithTheirSceneAreNotHandedOut) {
  pool->Initialize(2, smile);
  // Takes the clones along with their root, while the pool still lists them as free.
  Destroy(Find("Smiles"));
  driver.Step();
  EXPECT_EQ(pool->GetNew(), nullptr);
}

}  // namespace
