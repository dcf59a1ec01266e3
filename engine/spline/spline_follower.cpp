#include "engine/spline/spline_follower.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/spline/junction_switch.hpp"
#include "engine/spline/spline_computer.hpp"

namespace engine {

namespace {

// Positions closer than this (relative to the length) count as the same point, so that a follower
// standing on a node - after a pass or a bridge - does not pass it again.
constexpr double kSamePoint = 1e-9;

const JunctionSwitch::Bridge* BridgeAt(const Node& node, const SplineComputer* spline) {
  for (const auto& c : node.gameObject().components()) {
    const auto* js = ComponentCast<const JunctionSwitch>(c.get());
    if (!js || !js->enabled()) continue;
    if (const auto* b = js->ActiveBridgeFrom(spline)) return b;
  }
  return nullptr;
}

}  // namespace

void SplineFollower::SetSpline(SplineComputer* spline) {
  ++moves_;
  if (placed_ && spline && spline_.Get() == spline) return;  // already on it: stay exactly put
  spline_ = Ref<SplineComputer>(spline);
  rowHint_ = 0;
  atEnd_ = false;
  if (!spline || !started_) return;  // the first frame places it
  Place(placed_ ? spline->Project(sample_.position) : startPosition);
}

void SplineFollower::SetPercent(double percent) {
  ++moves_;
  atEnd_ = false;
  if (!spline_) {
    percent_ = std::clamp(percent, 0.0, 1.0);
    return;
  }
  Place(percent);
}

double SplineFollower::distance() const {
  const SplineComputer* s = spline_.Get();
  return s ? percent_ * s->length() : 0.0;
}

void SplineFollower::Start() {
  started_ = true;
  if (spline_ && !placed_) Place(startPosition);
}

void SplineFollower::Update() {
  if (!follow || !spline_ || !placed_) return;
  Move(static_cast<double>(followSpeed) * Time::deltaTime());
}

void SplineFollower::Place(double percent) {
  percent_ = std::clamp(percent, 0.0, 1.0);
  placed_ = true;
  Apply();
}

void SplineFollower::Apply() {
  if (const SplineComputer* s = spline_.Get()) Apply(s->spline());
}

void SplineFollower::Apply(const Spline& curve) {
  sample_ = curve.EvaluateAtDistance(percent_ * curve.length(), &rowHint_);
  if (direction == Spline::Backward) {
    // Facing back is the same frame turned half round its own up axis.
    sample_.forward = -sample_.forward;
    sample_.rotation = sample_.rotation * Quat(0.0f, 0.0f, 1.0f, 0.0f);
  }
  if (applyPosition) transform().SetPosition(sample_.position);
  if (applyRotation) transform().SetRotation(sample_.rotation);
}

void SplineFollower::Move(double amount) {
  if (!spline_ || !placed_) return;
  const double step = amount * static_cast<double>(direction == Spline::Backward ? -1 : 1);
  double remaining = step;
  const Spline* curve = nullptr;
  for (int switches = 0; switches <= kMaxSwitchesPerMove; ++switches) {
    SplineComputer* current = spline_.Get();
    if (!current) break;
    curve = &current->spline();
    const double length = curve->length();
    if (length <= 0.0) break;
    const double from = percent_ * length;
    double to = std::clamp(from + remaining, 0.0, length);
    const double eps = kSamePoint * std::max(1.0, length);

    // The nodes between here and there, in the order met; the first active bridge ends the stretch.
    passed_.clear();
    const JunctionSwitch::Bridge* bridge = nullptr;
    Node* bridgeNode = nullptr;
    const auto& nodes = current->nodes();
    const auto visit = [&](const NodeConnection& nc) {
      const double at = curve->PointDistance(nc.pointIndex);
      const bool met = to > from ? (at > from + eps && at <= to + eps) : (at < from - eps && at >= to - eps);
      if (!met) return false;
      passed_.push_back(nc);
      if (const auto* b = BridgeAt(*nc.node, current)) {
        bridge = b;
        bridgeNode = nc.node.Get();
        to = at;
        return true;
      }
      return false;
    };
    if (to > from) {
      for (std::size_t i = 0; i < nodes.size() && !visit(nodes[i]); ++i) {
      }
    } else if (to < from) {
      for (std::size_t i = nodes.size(); i-- > 0 && !visit(nodes[i]);) {
      }
    }

    remaining -= to - from;
    percent_ = to / length;
    if (!passed_.empty()) {
      // Handlers may move the follower or replace its spline; then their word stands.
      const unsigned before = moves_;
      std::vector<NodeConnection> list;
      list.swap(passed_);
      onNode.Raise(list);
      passed_.swap(list);
      if (moves_ != before) return;
    }
    if (!bridge) break;
    // The bridge is read only now: a handler may have changed the switch's bridges meanwhile.
    const auto& connections = bridgeNode->connections();
    const JunctionSwitch::Bridge* still = BridgeAt(*bridgeNode, current);
    if (!still || still->to < 0 || static_cast<std::size_t>(still->to) >= connections.size()) break;
    const Node::Connection& target = connections[static_cast<std::size_t>(still->to)];
    SplineComputer* next = target.spline.Get();
    if (!next) break;
    spline_ = Ref<SplineComputer>(next);
    curve = &next->spline();
    rowHint_ = 0;
    percent_ = next->PointPercent(target.pointIndex);
    if (remaining == 0.0) break;
  }
  if (curve) Apply(*curve);

  if (step != 0.0) {
    const bool atEnd = step > 0.0 ? percent_ >= 1.0 : percent_ <= 0.0;
    const bool arrived = atEnd && !atEnd_;
    atEnd_ = atEnd;
    if (arrived) onEndReached.Raise();
  }
}

}  // namespace engine
