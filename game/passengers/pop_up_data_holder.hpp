// The authored description of one popup pool: which type it serves, the template it clones and
// how many popups it holds. A data asset, shared by std::shared_ptr and outliving scenes; the
// manager fills in the container and a fresh pool each time a scene starts.
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/template.hpp"
#include "game/passengers/object_pooler.hpp"
#include "game/passengers/pop_up.hpp"
#include "game/passengers/popup_type.hpp"

namespace Olvesta {

class PopUpDataHolder {
 public:
  std::string poolerName;  // a label for authors; the code never reads it
  PopupType popupType = PopupType::Smile;
  engine::Template popupTemplate;  // its root carries a PopUp
  int poolSize = 0;
  engine::Ref<engine::Transform> poolContainer;  // set by the manager at start-up
  std::shared_ptr<ObjectPooler<PopUp>> pool;     // created by the manager at start-up
};

}  // namespace Olvesta
