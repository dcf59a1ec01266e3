// Moves its object along a spline at a speed, every frame on game time, and turns it to face the
// way it travels (its direction; a negative speed backs up without turning round).
//
// Position is a percent of the arc length (0 = the start, 1 = the end). Travelling Forward the
// percent grows, Backward it shrinks, so a backward follower runs from the end towards the start;
// a negative followSpeed moves against the direction. At either end the follower stops (clamped)
// and raises onEndReached once; it moves again when the speed or direction takes it back.
//
// Placement: before its first frame a follower only remembers its spline; on its first frame it
// goes to startPosition (an absolute percent, whatever the direction: a backward run over the whole
// track starts at 1). A spline set after that keeps the follower where it is, projected onto the
// new spline; SetPercent jumps. Jumps and placements pass no nodes.
//
// Nodes: each time the follower reaches or crosses a node's point on its spline (starting on it
// does not count), onNode reports it, once per pass; the nodes passed in one frame come in one
// list, in the order passed. If the node carries a JunctionSwitch with an active bridge from the
// follower's spline, the follower is carried onto the bridged spline at the connected point,
// keeping its direction, and spends the rest of the frame's distance there.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/spline/node.hpp"
#include "engine/spline/spline.hpp"

namespace engine {

class SplineComputer;

class SplineFollower : public Component {
 public:
  float followSpeed = 0.0f;     // units per second along the arc; starts at rest
  double startPosition = 0.0;   // percent where the first frame places it
  Spline::Direction direction = Spline::Forward;
  bool follow = true;           // false: stays where it is
  bool applyPosition = true;    // write the sample's position to the transform
  bool applyRotation = true;    // write the sample's rotation (facing the way of travel)

  // The nodes just passed; the list is only valid during the call.
  Event<const std::vector<NodeConnection>&> onNode;
  // Raised once on arriving at the end it travels towards.
  Event<> onEndReached;

  void SetSpline(SplineComputer* spline);
  SplineComputer* spline() const { return spline_.Get(); }

  double percent() const { return percent_; }
  // Jumps to a percent (clamped to 0..1) and moves the object there at once.
  void SetPercent(double percent);
  // The distance along the arc from the start of the spline.
  double distance() const;

  // The current sample; world position and rotation (rotation faces the way of travel).
  const SplineSample& sample() const { return sample_; }
  Vec3 position() const { return sample_.position; }
  Quat rotation() const { return sample_.rotation; }

  // Moves by this many units along the arc in the direction of travel (negative: against it),
  // passing nodes and bridges on the way. Update calls it with followSpeed x deltaTime.
  void Move(double distance);

  void Start() override;
  void Update() override;

 private:
  // How many bridges one Move may cross, so that a loop of bridges cannot trap it.
  static constexpr int kMaxSwitchesPerMove = 8;

  void Place(double percent);
  void Apply();
  void Apply(const Spline& curve);

  Ref<SplineComputer> spline_;
  double percent_ = 0.0;
  SplineSample sample_;
  bool started_ = false;
  bool placed_ = false;
  bool atEnd_ = false;
  unsigned moves_ = 0;  // counts SetSpline and SetPercent calls, to notice handlers that make them
  std::vector<NodeConnection> passed_;
  std::uint32_t rowHint_ = 0;  // where the last sample fell in the spline's arc table
};

}  // namespace engine
