// A soft round shadow under an object: a darkened disc on the ground below it, where a ray cast
// straight down from the object first meets a solid collider on the ground layers (or on the plane y =
// groundHeight when nothing is below). It fades and shrinks as the object rises towards maxDistance.
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {

struct BlobShadowDesc {
  float radius = 0.6f;                  // on the ground, world units, when the object touches it
  float opacity = 0.45f;                // darkness at the centre, 0..1
  float maxDistance = 12.0f;            // no shadow when the ground is farther below than this
  float groundHeight = 0.0f;            // used when no collider lies below
  float lift = 0.02f;                   // above the ground, against depth fighting
  LayerMask groundLayers = kAllLayers;  // what the downward ray may land on
};

class BlobShadow : public Component {
 public:
  explicit BlobShadow(const BlobShadowDesc& desc = {});

  const BlobShadowDesc& desc() const { return desc_; }
  void SetRadius(float radius);    // at least 0
  void SetOpacity(float opacity);  // kept within 0..1

  // Where and how dark the disc is this frame; false when there is none to draw.
  struct Placement {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float radius = 0.0f;
    float opacity = 0.0f;
  };
  bool Place(Placement& out) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  BlobShadowDesc desc_;
};

// The enabled blob shadows of an engine, in the order they were enabled.
class BlobShadowList : public EngineSystem {
 public:
  static BlobShadowList* Current();
  const std::vector<BlobShadow*>& shadows() const { return shadows_; }
  void Add(BlobShadow* s) { shadows_.push_back(s); }
  void Remove(BlobShadow* s) { std::erase(shadows_, s); }

 private:
  std::vector<BlobShadow*> shadows_;
};

}  // namespace engine
