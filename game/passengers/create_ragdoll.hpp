// Turns its figure into a physics ragdoll on its first frame: the humanoid bones are read from the
// tree of the figure's animator (which stops animating it), the ragdoll is built with the
// builder's defaults and this component removes itself. A figure without an animator is built
// from its own tree, with one log line.
#pragma once

#include "engine/core/component.hpp"

class CreateRagdoll : public engine::Component {
 public:
  void Start() override;
};
