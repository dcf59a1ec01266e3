// The sign reader: a player who drives by what the screen shows. It holds by default; once a
// slow zone's or a hurdle's board has come into view it lets go while the gauge reads near the board's limit
// (early by what the needle climbs while its hand follows) and holds again when the needle has dropped well
// under it, until the zone is behind it; it holds through fast zones, easing off in one only for a
// slow board beyond it, and never down to the fast zone's limit; when a bus stop (with room on the bus)
// or a drop station (with passengers aboard) shows its sign, it lets go where it judges the bus will coast to
// a stand inside, waits while people walk, and drives on. Every change of mind takes a human reaction time,
// drawn per decision. Its judgement of a station's distance is off by a few percent, drawn per station. On
// the home screen it buys the cheapest upgrade it can afford.
//
// The skipper is the same reader, except that it never stops at bus stops.
#pragma once

#include <map>
#include <vector>

#include "content/autopilot/course.hpp"
#include "content/scenes/level_root.hpp"
#include "content/players/model_player.hpp"

namespace content::players {

class Reader final : public ModelPlayer {
 public:
  enum class Stops { AtEveryStation, NeverAtBusStops };

  static constexpr float kReactionMin = 0.25f;  // seconds from seeing to acting
  static constexpr float kReactionMax = 0.4f;
  // In a slow zone it lets go at the limit less this, and holds again at the limit less kHoldUnder.
  static constexpr float kLetGoUnder = 3.0f;
  static constexpr float kHoldUnder = 7.0f;
  // In a fast zone with a slow board beyond it, it holds again at the fast limit plus this.
  static constexpr float kHoldOver = 5.0f;
  static constexpr float kJudgementError = 0.1f;  // a station's distance is judged within +-10%

  Reader(std::uint64_t seed, Stops stops) : ModelPlayer(seed), stops_(stops) {}

 protected:
  void Drive(engine::HeadlessDriver& driver, double now, double since) override;
  bool Shops() const override { return true; }

 private:
  struct Judged {
    bool seen = false;
    float error = 0.0f;  // the station's distance is judged (1 + error) times what it is
  };
  void NewLevel(const LevelRoot* root);
  bool Wanted(const StretchAhead& station) const;
  bool VisitOver(const Stretch& station, double waited) const;
  bool Seen(const StretchAhead& a);
  void Decide(engine::HeadlessDriver& driver, bool hold, double now);

  Stops stops_;
  LevelWatch level_;
  double knownRun_ = -1.0;  // the game time the run it knows began
  Course course_;
  std::vector<StretchAhead> ahead_;
  std::map<const engine::Component*, Judged> judged_;
  std::vector<engine::Ref<engine::Component>> visited_;
  engine::Ref<engine::Component> visiting_;
  double visitSince_ = -1.0;
  bool target_ = false;  // what it has decided
  double actAt_ = 0.0;   // when its hand follows the decision
  double lastLook_ = -1.0, lastSpeed_ = 0.0;
  double needleRate_ = 0.0;  // how fast the needle moves, units per second per second
};

}  // namespace content::players
