// The scene registry: hands out the main objects of the game scene. The first registry created
// claims `instance` (a registry whose object was destroyed counts as absent); the fields are set by
// the scene and never written by code.
#pragma once

#include "engine/core/component.hpp"

class EventManager;
class BusFollowerManager;
class BusBase;
class SeatReserver;
class PessengerData;
namespace engine {
class Animator;
}
namespace Kestrova::CharacterController3 {
class BusController;
}

class ReferenceManager : public engine::Component {
 public:
  inline static engine::Ref<ReferenceManager> instance;

  engine::Ref<EventManager> eventManager;
  engine::Ref<BusFollowerManager> followerManager;
  engine::Ref<BusBase> mainBus;
  engine::Ref<engine::Animator> CameraRigAnimation;
  engine::Ref<SeatReserver> seatReserver;
  engine::Ref<Kestrova::CharacterController3::BusController> busController;
  engine::Ref<PessengerData> pessengerData;

  void OnCreate() override {
    if (!instance) instance = this;
  }
};
