// A reaction popup: a UI element that lives in a popup pool. The popup template's own show (its
// animation and how long it lasts) calls FreePool when it is over.
#pragma once

#include "engine/core/component.hpp"
#include "game/passengers/object_pooler.hpp"

namespace engine {
class Text;
}

namespace Olvesta {

class PopUp : public engine::Component, public IPooled<PopUp> {
 public:
  engine::Ref<engine::Text> revenueText;  // may be absent

  // Returns this popup to its pool (deactivating it); nothing when it has no pool.
  void FreePool();
  // Shows "+value" ("+5", "+2.5") when revenueText is present.
  void Settext(float value);
};

}  // namespace Olvesta
