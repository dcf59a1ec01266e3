// LookRotation is read from whichever quaternion component is largest, so the cases below reach
// each of the four reads (facing ahead, behind, and rolled onto each side), plus unscaled inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/math.hpp"

using namespace engine;

namespace {

struct LookCase {
  const char* name;
  Vec3 forward, up;
};

class LookRotationCases : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationCases, IsAUnitRotationFacingForwardWithUpAsNearAsItCanBe) {
  const LookCase& c = GetParam();
  const Quat q = LookRotation(c.forward, c.up);
  EXPECT_NEAR(glm::length(q), 1.0f, 2e-6f);
  const Vec3 f = glm::normalize(c.forward);
  const Vec3 z = q * vec3::forward, y = q * vec3::up, x = q * vec3::right;
  EXPECT_LT(Distance(z, f), 2e-6f) << "forward";
  // +y lies in the plane of forward and up, on up's side: up's part across forward, normalised.
  const Vec3 across = glm::normalize(c.up - f * glm::dot(c.up, f));
  EXPECT_LT(Distance(y, across), 2e-6f) << "up";
  EXPECT_LT(Distance(x, glm::cross(y, z)), 2e-6f) << "left-handed: x = y cross z";
}

// Reference turns by Euler angles: yaw spins forward round the level, roll tilts up to the sides.
LookCase FromEuler(const char* name, float pitch, float yaw, float roll) {
  const Quat q = Euler(pitch, yaw, roll);
  return {name, q * vec3::forward, q * vec3::up};
}

INSTANTIATE_TEST_SUITE_P(
    Directions, LookRotationCases,
    ::testing::Values(LookCase{"ahead", {0, 0, 1}, {0, 1, 0}}, LookCase{"behind", {0, 0, -1}, {0, 1, 0}},
                      LookCase{"right", {1, 0, 0}, {0, 1, 0}}, LookCase{"left", {-1, 0, 0}, {0, 1, 0}},
                      LookCase{"behind_rolled_right", {0, 0, -1}, {1, 0, 0}},
                      LookCase{"behind_upside_down", {0, 0, -1}, {0, -1, 0}},
                      LookCase{"ahead_upside_down", {0, 0, 1}, {0, -1, 0}},
                      LookCase{"long_and_climbing", {30, 12, -41}, {0, 1, 0}},
                      LookCase{"short_and_falling", {1e-3f, -2e-3f, 1e-3f}, {0, 1, 0}},
                      LookCase{"up_not_unit", {1, 0, 1}, {0, 7, 0}},
                      LookCase{"up_leaning_on_forward", {0, 0, 1}, {0, 1, 3}},
                      FromEuler("euler_a", 20, 160, 70), FromEuler("euler_b", -50, 250, -100),
                      FromEuler("euler_c", 80, 10, 175), FromEuler("euler_d", 5, 181, 95)),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LookRotation, AgreesWithTheEulerTurnItWasTakenFrom) {
  for (float yaw = 0.0f; yaw < 360.0f; yaw += 17.0f)
    for (float pitch = -80.0f; pitch <= 80.0f; pitch += 20.0f) {
      const Quat want = Euler(pitch, yaw, 0.0f);
      const Quat got = LookRotation(want * vec3::forward);
      EXPECT_NEAR(std::abs(glm::dot(want, got)), 1.0f, 1e-5f) << "pitch " << pitch << " yaw " << yaw;
    }
}

TEST(LookRotation, ForwardAlongUpStillFacesForward) {
  for (const Vec3& f : {Vec3(0, 1, 0), Vec3(0, -3, 0), Vec3(0, 1, 1e-8f)}) {
    const Quat q = LookRotation(f, vec3::up);
    EXPECT_NEAR(glm::length(q), 1.0f, 2e-6f);
    EXPECT_LT(Distance(q * vec3::forward, glm::normalize(f)), 2e-6f);
  }
}

}  // namespace
