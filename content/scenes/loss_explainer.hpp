// Says at once why riders were thrown off. When the rider tally drops while the bus is inside a
// speed zone, or while a hurdle's arm sweeps across the track behind it, a short "Too fast!" or "Too slow!" pops up over the train, the
// fail screen's cause line is set to name the last loss ("Too slow in a green zone"), and the
// event log gets "thrown" {kind, cause, lost, speed}. Riders leaving at the end of the track are
// no loss: the bus is in no zone then.
#pragma once

#include "engine/core/engine.hpp"

namespace engine {
class Text;
class TextLabel;
class Transform;
}  // namespace engine

namespace content {

class LossExplainer : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> callout;  // over the train; hidden between losses
  engine::Ref<engine::Text> failCause;     // on the fail screen

  void Start() override;
  void Update() override;

 private:
  int riders_ = -1;
  double calloutUntil_ = -1.0;
};

// The callout over the bus and the cause line on the fail panel, with the explainer.
void BuildLossExplainer(engine::Transform& bus, engine::GameObject& failPanel);

}  // namespace content
