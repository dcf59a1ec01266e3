// The first level teaches the game on a first run, one line at a time on the gameplay screen:
//   "Hold to go"                                    until the bus moves;
//   before the first zone of each kind what it asks  ("Red zone: let go, stay under 30",
//                                                     "Green zone: keep holding, stay over 15");
//   at the first bus stop and the first drop station "Let go to stop here".
// Each line goes once the player has shown they know it (the bus moves; they let go before a
// slow zone; they stand in the station) or the thing is behind the bus; a zone whose line the
// player has already shown they know is not taught again. Nothing shows on other
// levels, nor once the first level has been completed. Each line shown is written to the event
// log as "prompt" {text}.
#pragma once

#include <string>
#include <vector>

#include "content/autopilot/course.hpp"
#include "content/scenes/level_root.hpp"
#include "engine/core/engine.hpp"

namespace engine {
class Text;
}

namespace content {

struct LevelLayout;

class TutorialPrompts : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pill;  // the line's background, shown with it
  engine::Ref<engine::Text> label;

  void OnEnable() override;
  void Update() override;

 private:
  enum class Lesson { Hold, SlowZone, FastZone, Station };
  struct Step {
    Lesson lesson;
    const engine::Component* owner = nullptr;  // the zone or station it is about
    std::string text;
    bool shown = false, done = false;
    bool learnt = false;  // done by the player doing what it said
    double shownAt = 0.0;
  };
  void Prepare();
  void Show(const Step* step);

  LevelWatch level_;
  bool teaching_ = false;
  Course course_;
  std::vector<Step> steps_;
  std::vector<StretchAhead> ahead_;
  const Step* showing_ = nullptr;
};

// The prompt line on the gameplay panel.
void BuildTutorialPrompts(engine::GameObject& gameplayPanel);
// The arrow over the first level's first bus stop that shrinks away when the bus comes.
void BuildTutorialArrow(engine::Transform& levelContent, const LevelLayout& layout);

}  // namespace content
