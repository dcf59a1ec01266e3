// The end of the track: the first time the vehicle (a collider tagged "Player") enters this
// trigger, the trigger switches its own collider off, raises OnEndPointReached and stops the
// vehicle. The event is static and lives until a StartEnding is destroyed, which clears it, so no
// handler of an unloaded scene survives into the next one.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

class SmoothCamera;

class StartEnding : public engine::Component {
 public:
  engine::Ref<SmoothCamera> camera;  // scene data; nothing reads it

  inline static engine::Event<> OnEndPointReached;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;
};
