// A hurdle through the real game scene: run into too fast, its arm turns across the track behind
// the bus and knocks off the riders it touches, who tumble away; at a safe speed it stays parked.
// The arm never passes through the bus or its cars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/event_log.hpp"
#include "content/scenes/loss_explainer.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/ui/text.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/pessenger_data.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;
namespace lt = content::look_tuning;

class HurdleTest : public GameSceneTest {
 protected:
  int Tumbling() {
    int n = 0;
    for (const auto& o : engine().objects())
      if (o && o->IsAlive() && o->activeInHierarchy() && o->name() == "TumblingRider") ++n;
    return n;
  }
  // Whether a point lies inside the box of this size around a part of the train.
  static bool Inside(const engine::Transform& part, engine::Vec3 size, engine::Vec3 p) {
    const engine::Vec3 local = engine::Inverse(part.rotation()) * (p - part.position());
    return std::abs(local.x) < size.x * 0.5f && local.y > 0.0f && local.y < size.y + 0.4f &&
           std::abs(local.z) < size.z * 0.5f;
  }
  // Points along the arm's beam, in the world.
  std::vector<engine::Vec3> Beam() {
    std::vector<engine::Vec3> out;
    engine::GameObject* beam = Named("HurdleBeam");
    if (!beam) return out;
    for (int i = -4; i <= 4; ++i)
      out.push_back(beam->transform().TransformPoint({0.0f, 0.0f, 2.6f * static_cast<float>(i) / 4.0f}));
    return out;
  }

  // Holds through the hurdle at this top speed; whether the arm ever cut a bus part.
  bool HoldThrough(float topSpeed) {
    LoadGameWith([&] {
      engine::Prefs::SetInt(keys::LevelNumber, kHurdle);
      engine::Prefs::SetFloat(keys::CurrentSpeed, topSpeed);
    });
    EXPECT_EQ(Level().index, kHurdle);
    Play();
    Hold();
    bool cut = false;
    StepUntil(
        [&] {
          for (const engine::Vec3& p : Beam()) {
            for (const char* name : {"BusBody", "RearPart"})
              if (engine::GameObject* part = Named(name)) {
                const engine::Vec3 size = std::string(name) == "BusBody" ? lt::kBusBody : lt::kRearBody;
                cut = cut || Inside(part->transform(), size, p);
              }
          }
          return Distance() < 100.0;  // well past the hurdle at 150, run from 300
        },
        20.0f);
    Release();
    return cut;
  }
};

TEST_F(HurdleTest, TooFastTheArmSweepsAndKnocksOffTheRidersItTouches) {
  EXPECT_FALSE(HoldThrough(34.0f)) << "the arm passed through the bus or its rear";
  const int left = Riders().currentPessenger;
  EXPECT_LT(left, 6) << "the arm knocked nobody off";
  EXPECT_GE(left, 2) << "one sweep takes the riders under it, not the whole train";
  EXPECT_EQ(Tumbling(), 6 - left) << "each rider knocked off tumbles away";
}

// The bus has left the hurdle when its arm knocks the riders off behind it: the loss is still
// put down to the hurdle, over the train, on the fail screen and in the event log.
TEST_F(HurdleTest, RidersTheArmKnocksOffAreExplainedAsTooFastOverTheHurdle) {
  HoldThrough(34.0f);
  ASSERT_LT(Riders().currentPessenger, 6);
  const engine::GameObject* o = Named("LossExplainer");
  const auto* explainer = o ? o->GetComponent<content::LossExplainer>() : nullptr;
  ASSERT_NE(explainer, nullptr);
  ASSERT_TRUE(explainer->failCause);
  EXPECT_EQ(explainer->failCause->text(), "Too fast over a hurdle");
  int thrown = 0, lost = 0;
  for (const auto& e : engine().System<content::EventLog>().events())
    if (e.kind == "thrown") {
      ++thrown;
      EXPECT_EQ(e.fields["kind"], "GroundHurdle");
      EXPECT_EQ(e.fields["cause"], "fast");
      lost += e.fields["lost"].get<int>();
    }
  EXPECT_GT(thrown, 0);
  EXPECT_EQ(lost, 6 - Riders().currentPessenger) << "every rider the arm took is accounted for";
}

TEST_F(HurdleTest, AtASafeSpeedTheArmStaysParked) {
  EXPECT_FALSE(HoldThrough(26.0f));
  EXPECT_EQ(Riders().currentPessenger, 6);
  EXPECT_EQ(Tumbling(), 0);
  engine::GameObject* arm = Named("HurdleArm");
  ASSERT_NE(arm, nullptr);
  EXPECT_NEAR(arm->transform().localEulerAngles().y, 0.0f, 0.5f) << "parked along the track, behind its post";
}

}  // namespace
}  // namespace holdline::e2e
