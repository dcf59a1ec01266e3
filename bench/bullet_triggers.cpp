// Holdline's physics against Bullet's on the same trigger workload: N unit boxes, each turned
// once at random, each a trigger on its own kinematic body, moving in straight lines and
// bouncing off the walls of a cube sized so that each touches about one other. Every step the
// boxes are moved (not timed), then each side finds the touching pairs (timed):
//   Holdline: PhysicsWorld::FixedStep - shapes read, pairs found and tested, Enter/Stay/Exit
//             worked out and delivered;
//   Bullet:   btCollisionWorld::updateAabbs and btDbvtBroadphase::calculateOverlappingPairs,
//             then each pair the broad phase keeps put to the exact test.
// Both sides use the same exact box test (engine::Overlap), so the ratio measures finding and
// keeping pairs, not two different narrow phases; Bullet's side builds the shapes it tests from
// its own transforms. After every step both sides' touching pairs are compared and a
// difference stops the run. The contenders take turns within each step.
//
// Goal: holdline_per_bullet (Holdline time / Bullet time) at most 0.5 at every N.
// Built only when Bullet is installed (scripts/setup-deps --bench).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/narrow_phase.hpp"
#include "engine/physics/physics.hpp"

namespace {

using engine::Vec3;
using Clock = std::chrono::steady_clock;
using Pairs = std::vector<std::pair<int, int>>;

constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;  // edge of the cube of space each box has to itself
constexpr float kHalf = 0.5f;     // half the edge of a unit box

// Where the boxes are: both sides read the same positions each step.
struct Motion {
  std::vector<Vec3> positions, velocities;
  std::vector<engine::Quat> rotations;
  float half = 0.0f;

  explicit Motion(int count) {
    half = 0.5f * kSpacing * std::cbrt(static_cast<float>(count));
    std::mt19937 rng(4242);
    std::uniform_real_distribution<float> place(-half, half), speed(-3.0f, 3.0f), angle(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
      positions.push_back({place(rng), place(rng), place(rng)});
      velocities.push_back({speed(rng), speed(rng), speed(rng)});
      rotations.push_back(engine::Euler(angle(rng), angle(rng), angle(rng)));
    }
  }

  void Advance() {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      Vec3 p = positions[i] + velocities[i] * kStep;
      for (int k = 0; k < 3; ++k)
        if (std::abs(p[k]) > half) velocities[i][k] = -velocities[i][k];
      positions[i] = p;
    }
  }
};

struct HoldlineSide {
  engine::LogCapture quiet;
  engine::Engine engine;
  std::vector<engine::GameObject*> objects;
  std::unordered_map<const engine::Collider*, int> indexOf;
  std::vector<std::pair<const engine::Collider*, const engine::Collider*>> touching;

  explicit HoldlineSide(const Motion& motion) {
    for (std::size_t i = 0; i < motion.positions.size(); ++i) {
      engine::GameObject* go = engine::GameObject::Create("Box");
      go->transform().SetPositionAndRotation(motion.positions[i], motion.rotations[i]);
      go->AddComponent<engine::Rigidbody>()->isKinematic = true;
      auto* box = go->AddComponent<engine::BoxCollider>();
      box->isTrigger = true;
      objects.push_back(go);
      indexOf[box] = static_cast<int>(i);
    }
  }
  engine::PhysicsWorld& world() { return engine.System<engine::PhysicsWorld>(); }
  void Place(const Motion& motion) {
    for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->transform().SetPosition(motion.positions[i]);
  }
  void Step() { world().FixedStep(kStep); }
  std::vector<engine::WorldShape> Shapes() {
    std::vector<engine::WorldShape> out;
    for (engine::GameObject* go : objects) out.push_back(go->GetComponent<engine::Collider>()->shape());
    return out;
  }
  void Pairs(::Pairs& out) {
    world().TouchingPairs(touching);
    out.clear();
    for (const auto& [a, b] : touching) out.push_back(std::minmax(indexOf.at(a), indexOf.at(b)));
    std::sort(out.begin(), out.end());
  }
};

struct BulletSide {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  btBoxShape box{btVector3(kHalf, kHalf, kHalf)};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<engine::WorldShape> shapes;
  std::vector<Vec3> halfExtents;
  ::Pairs touching;
  std::size_t tests = 0;

  // Each box as Holdline's collider has it, so that both sides test the very same boxes.
  BulletSide(const Motion& motion, const std::vector<engine::WorldShape>& boxes) {
    for (std::size_t i = 0; i < motion.positions.size(); ++i) {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(&box);
      object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
      object->setActivationState(DISABLE_DEACTIVATION);
      object->setUserIndex(static_cast<int>(i));
      const Vec3* a = boxes[i].axes;
      object->getWorldTransform().setBasis(
          btMatrix3x3(a[0].x, a[1].x, a[2].x, a[0].y, a[1].y, a[2].y, a[0].z, a[1].z, a[2].z));
      const Vec3& p = motion.positions[i];
      object->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
      world.addCollisionObject(object.get());
      objects.push_back(std::move(object));
    }
    shapes.resize(objects.size());
    for (const engine::WorldShape& box : boxes) halfExtents.push_back(box.halfExtents);
  }
  void Place(const Motion& motion) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const Vec3& p = motion.positions[i];
      objects[i]->getWorldTransform().setOrigin(btVector3(p.x, p.y, p.z));
    }
  }
  void Step() {
    world.updateAabbs();
    broadphase.calculateOverlappingPairs(&dispatcher);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const btTransform& t = objects[i]->getWorldTransform();
      const btVector3& o = t.getOrigin();
      const btMatrix3x3& m = t.getBasis();
      engine::WorldShape& s = shapes[i];
      s.kind = engine::ShapeKind::Box;
      s.center = {o.x(), o.y(), o.z()};
      for (int k = 0; k < 3; ++k) s.axes[k] = {m[0][k], m[1][k], m[2][k]};
      s.halfExtents = halfExtents[i];
    }
    touching.clear();
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    const int n = cache->getNumOverlappingPairs();
    tests += static_cast<std::size_t>(n);
    const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    for (int k = 0; k < n; ++k) {
      // The first-made box first, as Holdline orders its pairs: the test is worked in the first's frame.
      const int first = static_cast<const btCollisionObject*>(pairs[k].m_pProxy0->m_clientObject)->getUserIndex();
      const int second = static_cast<const btCollisionObject*>(pairs[k].m_pProxy1->m_clientObject)->getUserIndex();
      const int a = std::min(first, second), b = std::max(first, second);
      if (engine::Overlap(shapes[static_cast<std::size_t>(a)], shapes[static_cast<std::size_t>(b)]))
        touching.emplace_back(a, b);
    }
  }
  void Pairs(::Pairs& out) {
    out = touching;
    std::sort(out.begin(), out.end());
  }
};

template <class Side>
double Timed(Side& side) {
  const auto start = Clock::now();
  side.Step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_TriggersAgainstBullet(benchmark::State& state) {
  Motion motion(static_cast<int>(state.range(0)));
  HoldlineSide holdline(motion);
  BulletSide bullet(motion, holdline.Shapes());
  Pairs ours, theirs;
  double ourTime = 0.0, theirTime = 0.0;
  std::size_t steps = 0, pairs = 0, ourTests = 0, candidates = 0;
  for (int warm = 0; warm < 5; ++warm) {  // both fill their buffers and pair caches
    motion.Advance();
    holdline.Place(motion);
    bullet.Place(motion);
    holdline.Step();
    bullet.Step();
  }
  for (auto _ : state) {
    motion.Advance();
    holdline.Place(motion);
    bullet.Place(motion);
    double ourStep, theirStep;
    if (steps % 2 == 0) {
      ourStep = Timed(holdline);
      theirStep = Timed(bullet);
    } else {
      theirStep = Timed(bullet);
      ourStep = Timed(holdline);
    }
    state.SetIterationTime(ourStep);
    ourTests += holdline.world().ExactTestCount();
    candidates += holdline.world().CandidatePairCount();
    ourTime += ourStep;
    theirTime += theirStep;
    ++steps;
    holdline.Pairs(ours);
    bullet.Pairs(theirs);
    if (ours != theirs) {
      state.SkipWithError(("step " + std::to_string(steps) + ": Holdline finds " + std::to_string(ours.size()) +
                           " touching pairs, Bullet " + std::to_string(theirs.size()))
                              .c_str());
      break;
    }
    pairs += ours.size();
  }
  if (steps == 0) return;
  const double n = static_cast<double>(steps);
  state.counters["holdline_us"] = 1e6 * ourTime / n;
  state.counters["bullet_us"] = 1e6 * theirTime / n;
  state.counters["holdline_per_bullet"] = theirTime > 0.0 ? ourTime / theirTime : 0.0;
  state.counters["touching"] = static_cast<double>(pairs) / n;
  state.counters["holdline_tests"] = static_cast<double>(ourTests) / n;
  state.counters["holdline_candidates"] = static_cast<double>(candidates) / n;
  state.counters["bullet_tests"] = static_cast<double>(bullet.tests) / (n + 5);
}
BENCHMARK(BM_TriggersAgainstBullet)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
