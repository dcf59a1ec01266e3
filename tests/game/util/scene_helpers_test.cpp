// Scene helper components: child renaming and the object rotator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/child_rename.hpp"
#include "game/util/object_rotator.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

// Covers two small components: one numbers the children of its object from a name pattern when
// told to, the other turns its object a little each frame. The renaming tests build a parent with
// a given number of children, call the rename directly and read the names back in child order. The
// rotator tests step the driver with a known frame time and compare the resulting rotation with a
// computed one. Both also try an enum value outside the declared ones.
class ChildRenameTest : public holdline::testing::EngineTest {
 protected:
  ChildRename* WithChildren(int count) {
    auto* parent = Make("Levels");
    for (int i = 0; i < count; ++i) Make("child", &parent->transform());
    return parent->AddComponent<ChildRename>();
  }
  std::vector<std::string> Names(const ChildRename& r) {
    std::vector<std::string> names;
    for (auto* child : r.transform().children()) names.push_back(child->gameObject().name());
    return names;
  }
};

TEST_F(ChildRenameTest, PadsTheNumberToTheChosenWidth) {
  struct Case {
    ChildRename::Zeros zeros;
    const char* first;
    const char* twelfth;
  };
  // The name is left at its default. The setting gives a least width of one, two or three digits,
  // so 12 is padded only by the last, to 012.
  for (const Case& c : {Case{ChildRename::Zeros::Non_Zero, "Level 1", "Level 12"},
                        Case{ChildRename::Zeros::One_Zero, "Level 01", "Level 12"},
                        Case{ChildRename::Zeros::Two_Zero, "Level 001", "Level 012"}}) {
    auto* rename = WithChildren(12);
    rename->zeros = c.zeros;
    rename->RenameAll();
    const auto names = Names(*rename);
    EXPECT_EQ(names.front(), c.first);
    EXPECT_EQ(names.back(), c.twelfth);
    // The component keeps the last name it made in s.
    EXPECT_EQ(rename->s, c.twelfth);
  }
}

TEST_F(ChildRenameTest, ReplacesEveryPlaceholderAndKeepsWiderNumbers) {
  auto* rename = WithChildren(2);
  // Both placeholders in the pattern receive the same number.
  rename->Name = "%d-of-%d";
  rename->zeros = ChildRename::Zeros::Two_Zero;
  rename->RenameAll();
  EXPECT_EQ(Names(*rename), (std::vector<std::string>{"001-of-001", "002-of-002"}));

  auto* wide = WithChildren(1000);
  wide->zeros = ChildRename::Zeros::One_Zero;
  wide->RenameAll();
  // The width is a minimum, so four digits are not cut down to two.
  EXPECT_EQ(Names(*wide).back(), "Level 1000");
}

TEST_F(ChildRenameTest, AnUnknownZerosValueRepeatsTheLastName) {
  auto* rename = WithChildren(3);
  // An unknown setting forms no new name. Whatever s already holds is given to the children, so s
  // is filled first to make that visible.
  rename->s = "Earlier";
  rename->zeros = static_cast<ChildRename::Zeros>(7);
  rename->RenameAll();
  EXPECT_EQ(Names(*rename), (std::vector<std::string>{"Earlier", "Earlier", "Earlier"}));
}

class ObjectRotatorTest : public holdline::testing::EngineTest {};

TEST_F(ObjectRotatorTest, TurnsAQuarterPerSecondAboutItsOwnAxis) {
  struct Case {
    ObjectRotator::Axis axis;
    engine::Vec3 local;
  };
  for (const Case& c :
       {Case{ObjectRotator::Axis::X, engine::vec3::right}, Case{ObjectRotator::Axis::Y, engine::vec3::up},
        Case{ObjectRotator::Axis::Z, engine::vec3::forward}}) {
    auto* object = Make("Spinner");
    // Starting tilted separates the object's own axes from the world's; from an upright start both
    // would give the same result.
    const engine::Quat tilted = engine::Euler(0, 30, 40);
    object->transform().SetRotation(tilted);
    auto* rotator = object->AddComponent<ObjectRotator>();
    rotator->_axis = c.axis;
    rotator->Speed = 90.0f;
    driver.SetFrameTime(0.25f);
    // Four frames of 0.25 s at 90 degrees a second make one quarter turn.
    driver.Step(4);
    // The turn multiplies on the right, which applies it in the object's own frame. On the left it
    // would be a turn about the world axis.
    const engine::Quat expected = tilted * engine::AngleAxis(90.0f, c.local);
    EXPECT_LT(engine::Angle(object->transform().rotation(), expected), 0.05f) << static_cast<int>(c.axis);
    engine::Destroy(object);
  }
}

TEST_F(ObjectRotatorTest, AnUnknownAxisOrZeroSpeedLeavesItAlone) {
  auto* object = Make("Still");
  auto* rotator = object->AddComponent<ObjectRotator>();
  // A non-zero speed makes the unknown axis the only reason to stay still; the other object tests
  // zero speed with a default axis.
  rotator->_axis = static_cast<ObjectRotator::Axis>(5);
  rotator->Speed = 90.0f;
  auto* other = Make("Idle")->AddComponent<ObjectRotator>();  // default speed 0
  driver.Step(10);
  EXPECT_LT(engine::Angle(object->transform().rotation(), engine::Identity()), 1e-3f);
  EXPECT_LT(engine::Angle(other->transform().rotation(), engine::Identity()), 1e-3f);
}

}  // namespace
