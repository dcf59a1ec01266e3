// A first run teaches, and a loss says why: the prompt lines of the first level, gone once the
// player does what they say and never shown on other levels, and the "Too fast!" over the train
// and the fail screen's cause line when riders are thrown off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "content/event_log.hpp"
#include "content/scenes/loss_explainer.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/core/log.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/passengers/zone_rules.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

class LessonsAndLosses : public GameSceneTest {
 protected:
  // The prompt line while it shows, else empty.
  std::string Prompt() {
    engine::GameObject* line = Named("Prompt");
    if (!line) return {};
    const auto* text = line->GetComponent<engine::Text>();
    return text ? text->text() : std::string();
  }
  content::LossExplainer* Explainer() {
    engine::GameObject* o = Named("LossExplainer");
    return o ? o->GetComponent<content::LossExplainer>() : nullptr;
  }
};

TEST_F(LessonsAndLosses, AFirstRunSaysHoldToGoUntilTheBusMoves) {
  LoadGame();
  ASSERT_EQ(Level().index, kFinishLine);
  ASSERT_NO_FATAL_FAILURE(Play());
  StepSeconds(0.1f);
  EXPECT_EQ(Prompt(), "Hold to go");
  Hold();
  ASSERT_TRUE(StepUntil([&] { return Speed() > 5.0f; }, 2.0f));
  StepSeconds(0.1f);
  EXPECT_EQ(Prompt(), "") << "the line stays once the bus moves";
  Release();
  StepSeconds(2.0f);
  EXPECT_EQ(Prompt(), "") << "a lesson learnt is not taught again";
}

TEST_F(LessonsAndLosses, LaterLevelsTeachNothing) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kLeftBend); });
  ASSERT_NO_FATAL_FAILURE(Play());
  StepSeconds(0.5f);
  EXPECT_EQ(Prompt(), "");
}

// The first-run bus is over the curve limit: held through a curve, riders go, and the player is
// told so at once over the train, and on the fail screen should the level be lost.
TEST_F(LessonsAndLosses, RidersThrownInACurveAreExplainedAsTooFast) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kLeftBend); });
  ASSERT_NO_FATAL_FAILURE(Play());
  content::LossExplainer* explainer = Explainer();
  ASSERT_NE(explainer, nullptr);
  ASSERT_TRUE(explainer->callout && explainer->failCause);
  EXPECT_FALSE(explainer->callout->gameObject().activeSelf());
  Hold();
  ASSERT_TRUE(StepUntil([&] { return Riders().currentPessenger < 6; }, 20.0f));
  StepSeconds(0.1f);
  EXPECT_TRUE(explainer->callout->gameObject().activeInHierarchy());
  EXPECT_EQ(explainer->callout->text(), "Too fast!");
  EXPECT_EQ(explainer->failCause->text(), "Too fast in a red zone");
  const auto& events = engine().System<content::EventLog>().events();
  const auto thrown =
      std::find_if(events.begin(), events.end(), [](const auto& e) { return e.kind == "thrown"; });
  ASSERT_NE(thrown, events.end());
  EXPECT_EQ(thrown->fields["kind"], "Left");
  EXPECT_EQ(thrown->fields["cause"], "fast");
  EXPECT_EQ(thrown->fields["lost"], 2);
  StepSeconds(2.0f);
  EXPECT_FALSE(explainer->callout->gameObject().activeSelf()) << "the callout stays up";
}

// The real first level, played by the autopilot on a fresh profile: one line before each first
// thing, in the order they come; the second level says nothing.
TEST(FirstLevelLessons, EachFirstThingIsTaughtOnceInOrderAndTheSecondLevelTeachesNothing) {
  engine::LogCapture quiet;
  app::GameSession session({.levels = 2});
  std::vector<std::pair<int, std::string>> prompts;
  int level = 0;
  session.events().recorded.Add([&](const content::LoggedEvent& e) {
    if (e.kind == "level") level = e.fields.value("number", 0);
    if (e.kind == "prompt") prompts.emplace_back(level, e.fields.value("text", ""));
  });
  ASSERT_TRUE(session.Start()) << session.error();
  while (!session.Done()) session.Step();
  ASSERT_EQ(session.counter().complete, 2);
  const std::string under = std::to_string(static_cast<int>(zone_rules::kFastest));
  const std::string over = std::to_string(static_cast<int>(zone_rules::kSlowest));
  // Its crest and its second curve are red again: the player let go for the first curve, so
  // neither is taught twice.
  const std::vector<std::pair<int, std::string>> expected{
      {1, "Hold to go"},
      {1, "Let go to stop here"},
      {1, "Red zone: let go, stay under " + under},
      {1, "Let go to stop here"},
      {1, "Green zone: keep holding, stay over " + over},
  };
  EXPECT_EQ(prompts, expected);
}

}  // namespace
}  // namespace holdline::e2e
