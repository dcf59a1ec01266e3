// The hub of gameplay events. The events are static; the raisers are reached through
// `ReferenceManager::instance->eventManager`. Destroying the hub clears all five events.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/event.hpp"

class EventManager : public engine::Component {
 public:
  inline static engine::Event<engine::Transform*> onPassengerDrop;
  inline static engine::Event<float> onSpeedUpgarde;
  inline static engine::Event<int> onCossterDataUpdate;
  inline static engine::Event<> onZoonEnter;
  inline static engine::Event<> onZoonExit;

  // Each raises its event when it has a handler and does nothing otherwise.
  void InvokOnDrop(engine::Transform* pessengerPos) { onPassengerDrop.Raise(pessengerPos); }
  void InvokOnZoonEnter() { onZoonEnter.Raise(); }
  void InvokOnZoonExit() { onZoonExit.Raise(); }
  void InvokOnSpeedUpgarde(float speed) { onSpeedUpgarde.Raise(speed); }
  void InvokOnBusCapicityUpgrade(int capacity) { onCossterDataUpdate.Raise(capacity); }

  void OnDestroy() override {
    onPassengerDrop.Clear();
    onSpeedUpgarde.Clear();
    onCossterDataUpdate.Clear();
    onZoonEnter.Clear();
    onZoonExit.Clear();
  }
};
