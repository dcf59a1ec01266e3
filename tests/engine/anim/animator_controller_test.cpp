/*
 * Checks how a controller description is turned into the controller that animators run on. Create
 * resolves state names to indices, orders the transitions to try in each state, and drops or
 * repairs bad entries with one log line apiece instead of failing. The tests capture the log and
 * then read the result back, so both the message and what was kept are checked. Entries are judged
 * against what survived before them: a transition is tested against the kept states and
 * parameters.
 */
#include "engine/anim/animator_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace {

using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorParameter;

TEST(AnimatorControllerTest, ValidDescriptionIsKeptWhole) {
  // The capture has to exist before Create runs, since the messages are logged during that call.
  engine::LogCapture log;
  auto c = AnimatorController::Create({
      .parameters = {AnimatorParameter::Trigger("Main"), AnimatorParameter::Float("Value", 0.5f)},
      .states = {{.name = "Main"}, {.name = "Top", .length = 2.0f, .loop = false}},
      .transitions = {{.from = "Main",
                       .to = "Top",
                       .conditions = {AnimatorCondition::Greater("Value", 1.0f)}},
                      {.to = "Main", .conditions = {AnimatorCondition::If("Main")}}},
      .defaultState = "Top",
  });
  EXPECT_EQ(log.Lines().size(), 0u);
  ASSERT_EQ(c->parameters().size(), 2u);
  EXPECT_EQ(c->parameters()[1].defaultFloat, 0.5f);
  EXPECT_EQ(c->FindParameter(engine::AnimatorHash("Value")), 1);
  EXPECT_EQ(c->defaultState(), 1);
  // Lookups give a position in the list, and -1 for a name that is not there.
  EXPECT_EQ(c->FindState("Top"), 1);
  EXPECT_EQ(c->FindState("Nowhere"), -1);
  // Each state tries the any-state transition (index 1) before its own.
  EXPECT_EQ(c->states()[0].transitions, (std::vector<int>{1, 0}));
  EXPECT_EQ(c->states()[1].transitions, (std::vector<int>{1}));
}

TEST(AnimatorControllerTest, BadEntriesAreLoggedAndLeftOut) {
  engine::LogCapture log;
  // Each of the first six transitions breaks one rule, in the order of the messages expected
  // below. Only the last, B to A, is sound.
  auto c = AnimatorController::Create({
      .name = "Rig",
      .parameters = {AnimatorParameter::Int("index"), AnimatorParameter::Float("index"),
                     AnimatorParameter::Bool("Jump")},
      .states = {{.name = "A"}, {.name = "A", .length = 5.0f}, {.name = "B", .length = -1.0f}},
      .transitions = {{.from = "A", .to = "C", .conditions = {AnimatorCondition::If("Jump")}},
                      {.from = "Z", .to = "A", .conditions = {AnimatorCondition::If("Jump")}},
                      {.from = "A", .to = "B", .conditions = {AnimatorCondition::If("Missing")}},
                      {.from = "A", .to = "B", .conditions = {AnimatorCondition::Greater("Jump", 0.0f)}},
                      {.from = "A", .to = "B", .conditions = {AnimatorCondition::If("index")}},
                      {.from = "A", .to = "B"},
                      {.from = "B", .to = "A", .conditions = {AnimatorCondition::Equals("index", 1)}}},
      .defaultState = "Nope",
  });
  EXPECT_TRUE(
      log.Has("Animator controller 'Rig': parameter 'index' is declared twice; the first one is kept"));
  EXPECT_TRUE(log.Has("Animator controller 'Rig': state 'A' is declared twice; the first one is kept"));
  EXPECT_TRUE(
      log.Has("Animator controller 'Rig': state 'B' has an invalid length; it uses 0 (complete at once)"));
  EXPECT_TRUE(
      log.Has("Animator controller 'Rig': transition 'A' -> 'C' names an unknown state; it is left out"));
  EXPECT_TRUE(
      log.Has("Animator controller 'Rig': transition 'Z' -> 'A' names an unknown state; it is left out"));
  EXPECT_TRUE(log.Has(
      "Animator controller 'Rig': transition 'A' -> 'B' tests unknown parameter 'Missing'; it is left out"));
  EXPECT_TRUE(log.Has(
      "Animator controller 'Rig': transition 'A' -> 'B' tests bool 'Jump' with Greater; it is left out"));
  EXPECT_TRUE(
      log.Has("Animator controller 'Rig': transition 'A' -> 'B' tests int 'index' with If; it is left out"));
  EXPECT_TRUE(
      log.Has("Animator controller 'Rig': transition 'A' -> 'B' has neither conditions nor an exit time; it "
              "is left out"));
  EXPECT_TRUE(log.Has("Animator controller 'Rig': default state 'Nope' is unknown; 'A' is used instead"));
  // One line per fault: one parameter, two states, six transitions and the default state make 10.
  // An extra or repeated message fails here.
  EXPECT_EQ(log.Lines().size(), 10u);

  EXPECT_EQ(c->parameters().size(), 2u);
  // The int declaration came first and stays, which is also why the Equals test on "index" in the
  // last transition is accepted.
  EXPECT_EQ(c->parameters()[0].type, engine::AnimatorParameterType::Int);
  ASSERT_EQ(c->states().size(), 2u);
  // The second A is dropped whole: its length of 5 does not leak into the first, which keeps the
  // default of 1.
  EXPECT_EQ(c->states()[0].length, 1.0f);
  EXPECT_EQ(c->states()[1].length, 0.0f);
  ASSERT_EQ(c->transitions().size(), 1u);
  // The surviving transition starts at B, index 1 in the kept list, where the duplicate A no
  // longer takes a place.
  EXPECT_EQ(c->transitions()[0].from, 1);
  EXPECT_EQ(c->defaultState(), 0);
}

TEST(AnimatorControllerTest, EmptyControllerHasNoDefaultState) {
  auto c = AnimatorController::Create({});
  // With no state to fall back on, the default is -1, so code that indexes the state list with it
  // must check first.
  EXPECT_EQ(c->defaultState(), -1);
  EXPECT_TRUE(c->states().empty());
}

}  // namespace
