// Two sample components of the typed store: they keep a position, a colour and a rotation
// (Demo1) or a list of integers (Demo2) under fixed keys and change them on every release of the
// primary pointer. No other code refers to them.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"

class Demo1 : public engine::Component {
 public:
  engine::Vec2 pos{0.0f};
  engine::Color col = engine::Color::White();
  engine::Quat rot = engine::Identity();

  // Reads "Pos", "Col" and "Rot".
  void Start() override;
  // On a release: moves pos by (1, 5), draws an opaque colour, adds (1, 5, 10, 15) to the raw
  // rotation components, and stores all three.
  void Update() override;
};

class Demo2 : public engine::Component {
 public:
  std::vector<int> list;

  // Reads "listInt".
  void Start() override;
  // On a release: appends a random integer in 0..99 and stores the whole list.
  void Update() override;
};
