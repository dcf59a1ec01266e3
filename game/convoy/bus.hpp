// The main bus: keeps its rider and capacity counters on screen. The capacity comes from the
// store when the bus starts.
//
// Nothing in code changes the rider count: a scene binds AddPessenger and DropPessenger (to a
// control, an animation event or a hub event) and may bind UpdateBusCapicity to the capacity
// upgrade, e.g. EventManager::onCossterDataUpdate.Add(bus, &Bus::UpdateBusCapicity).
#pragma once

#include "game/convoy/bus_base.hpp"

class Bus : public BusBase {
 public:
  // One more rider aboard: counter, "Add Pass" in the log, the pick sound.
  void AddPessenger();
  // One rider fewer: counter and the drop sound; an empty bus is left alone.
  void DropPessenger();
  // Takes a new capacity and shows it.
  void UpdateBusCapicity(int capacity);

  void OnCreate() override;
  void Start() override;

 private:
  void UpdateText();
  void PopCounters();
};
