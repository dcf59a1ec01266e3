// The world keeps its pairs from step to step and re-tests only what changed; whatever moves,
// comes, goes or changes kind, its touching pairs after each step are those an all-pairs exact
// test finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/physics/narrow_phase.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;

namespace holdline::testing {
namespace {

using Pairs = std::set<std::pair<const Collider*, const Collider*>>;

class PairFinding : public PhysicsTest {
 protected:
  std::vector<Collider*> colliders;
  std::vector<Vec3> velocities;

  Pairs Found() {
    std::vector<std::pair<const Collider*, const Collider*>> touching;
    world().TouchingPairs(touching);
    Pairs out;
    for (auto [a, b] : touching) out.insert(std::minmax(a, b));
    return out;
  }
  // Every pair of enabled triggers that may talk and overlap; pairs on the edge (the two orders
  // of the test disagree) are left to either answer.
  void Expect(const Pairs& found, int step) {
    for (std::size_t i = 0; i < colliders.size(); ++i)
      for (std::size_t j = i + 1; j < colliders.size(); ++j) {
        const Collider *a = colliders[i], *b = colliders[j];
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        const Rigidbody *ba = a->attachedRigidbody(), *bb = b->attachedRigidbody();
        if ((!ba && !bb) || ba == bb) continue;
        const bool one = Overlap(a->shape(), b->shape()), other = Overlap(b->shape(), a->shape());
        if (one != other) continue;
        EXPECT_EQ(found.contains(std::minmax(a, b)), one)
            << "step " << step << ": " << a->name() << " and " << b->name() << " overlap " << one;
      }
  }
};

TEST_F(PairFinding, TouchingPairsAreThoseAllPairsFindWhileThingsMoveComeGoAndChange) {
  PhysicsSettings settings;
  settings.maxSweepDistance = 0.5f;  // the things put elsewhere are not swept through what lies between
  world().Configure(settings);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> place(-8.0f, 8.0f), speed(-2.0f, 2.0f), size(0.3f, 1.5f), angle(0, 360);
  for (int i = 0; i < 160; ++i) {
    const std::string name = "C" + std::to_string(i);
    GameObject* go = i % 2 ? Box(name, {place(rng), place(rng), place(rng)}, {size(rng), size(rng), size(rng)}, true)
                           : Ball(name, {place(rng), place(rng), place(rng)}, 0.5f * size(rng), true);
    go->transform().SetRotation(Euler(angle(rng), angle(rng), angle(rng)));
    if (i % 4 != 0) AddBody(go, BodyKind::Kinematic);  // a quarter static
    colliders.push_back(go->GetComponent<Collider>());
    velocities.push_back(i % 3 == 0 ? Vec3(0.0f) : Vec3(speed(rng), speed(rng), speed(rng)));  // some rest
  }
  colliders.push_back(Box("Ground", {0, -9, 0}, {40, 1, 40}, true)->GetComponent<Collider>());
  velocities.push_back(Vec3(0.0f));
  for (int step = 0; step < 150; ++step) {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      Transform& t = colliders[i]->transform();
      Vec3 p = t.position() + velocities[i] * 0.02f;
      for (int k = 0; k < 3; ++k)
        if (std::abs(p[k]) > 8.0f) velocities[i][k] = -velocities[i][k];
      if (velocities[i] != Vec3(0.0f)) t.SetPosition(p);
      const std::size_t turn = i + static_cast<std::size_t>(step);
      if (turn % 41 == 0) colliders[i]->SetEnabled(!colliders[i]->enabled());  // comes or goes
      if (turn % 67 == 0)  // a body comes or goes: static becomes moving and back
        if (auto* body = colliders[i]->GetComponent<Rigidbody>()) body->SetEnabled(!body->enabled());
      if (turn % 97 == 0 && velocities[i] == Vec3(0.0f))  // something that rested is put elsewhere
        t.SetPosition({place(rng), place(rng), place(rng)});
    }
    if (step == 75)  // everything grows a little: fat boxes are left behind
      for (Collider* c : colliders)
        if (auto* box = dynamic_cast<BoxCollider*>(c)) box->size = box->size.value() * 1.3f;
    driver.Step();
    Expect(Found(), step);
    if (HasFailure()) break;
  }
}

// A pair is kept only while the two fat boxes overlap: whichever of the two goes away, and
// however it is moved, the world lets the pair go once they part, and finds it again on return.
struct PartingCase {
  const char* label;
  bool firstMoves;     // the collider registered first goes away, else the second
  bool byMovePosition;  // else through its Transform
  bool partnerHasBody;
};

class PartingPairs : public PhysicsTest, public ::testing::WithParamInterface<PartingCase> {};

TEST_P(PartingPairs, ACandidatePairGoesWhenTheFatBoxesPartAndComesBackWithThem) {
  const PartingCase& c = GetParam();
  GameObject* first = Ball("First", {0, 0, 0}, 0.5f, true);
  GameObject* second = Ball("Second", {0.5f, 0, 0}, 0.5f, true);
  GameObject* mover = c.firstMoves ? first : second;
  GameObject* partner = c.firstMoves ? second : first;
  Rigidbody* body = AddBody(mover, BodyKind::Kinematic);
  if (c.partnerHasBody) AddBody(partner, BodyKind::Kinematic);
  auto place = [&](Vec3 p) {
    if (c.byMovePosition)
      body->MovePosition(p);
    else
      mover->transform().SetPosition(p);
  };
  driver.Step();
  ASSERT_EQ(world().CandidatePairCount(), 1u);
  ASSERT_EQ(world().TouchingPairCount(), 1u);
  place({50, 0, 0});
  driver.Step(2);
  EXPECT_EQ(world().CandidatePairCount(), 0u);
  EXPECT_EQ(world().TouchingPairCount(), 0u);
  place({0.5f, 0, 0});
  driver.Step(2);
  EXPECT_EQ(world().CandidatePairCount(), 1u);
  EXPECT_EQ(world().TouchingPairCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Movers, PartingPairs,
    ::testing::Values(PartingCase{"FirstByTransform", true, false, false},
                      PartingCase{"SecondByTransform", false, false, false},
                      PartingCase{"FirstByMovePosition", true, true, true},
                      PartingCase{"SecondByMovePosition", false, true, true},
                      PartingCase{"FirstByTransformFromABody", true, false, true},
                      PartingCase{"SecondByTransformFromABody", false, false, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace holdline::testing
