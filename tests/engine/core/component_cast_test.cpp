// ComponentCast answers as dynamic_cast does, for classes seen before and not, through several
// levels, for interfaces beside the class tree and for a second base that sits at an offset.
#include <gtest/gtest.h>

#include "engine/core/component_cast.hpp"
#include "engine/core/game_object.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using engine::Component;
using engine::ComponentCast;

class Shape : public Component {};
class Round : public Shape {};
class Ball final : public Round {};
class Plain final : public Component {};
struct Bouncy {
  virtual ~Bouncy() = default;
  int bounce = 7;
};
// Bouncy first, so the component part of this class sits at an offset.
class Spring final : public Bouncy, public Shape {};

class ComponentCastTest : public holdline::testing::EngineTest {};

template <class T>
void ExpectSameAsDynamicCast(Component* c) {
  for (int round = 0; round < 2; ++round)  // the first asks dynamic_cast, the second the table
    EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c)) << typeid(*c).name() << " as " << typeid(T).name();
}

TEST_F(ComponentCastTest, AnswersAsDynamicCastDoes) {
  engine::GameObject* o = Make();
  Component* parts[] = {o->AddComponent<Ball>(), o->AddComponent<Plain>(), o->AddComponent<Spring>(),
                        o->AddComponent<Round>()};
  for (Component* c : parts) {
    ExpectSameAsDynamicCast<Shape>(c);
    ExpectSameAsDynamicCast<Round>(c);
    ExpectSameAsDynamicCast<Ball>(c);
    ExpectSameAsDynamicCast<Plain>(c);
    ExpectSameAsDynamicCast<Spring>(c);
    ExpectSameAsDynamicCast<Bouncy>(c);
    ExpectSameAsDynamicCast<const Shape>(c);
  }
  EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
  // Through the object's lookups, which use it.
  EXPECT_EQ(o->GetComponent<Round>(), parts[0]);
  EXPECT_EQ(o->GetComponent<Bouncy>()->bounce, 7);
  std::vector<Shape*> shapes;
  o->GetComponents<Shape>(shapes);
  EXPECT_EQ(shapes.size(), 3u);
}

}  // namespace
