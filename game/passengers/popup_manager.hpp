// Reaction popups over the 3D world. The manager keeps one fixed-size pool per popup type, all
// filled when it is created, so showing a popup is a stack pop, an activation and a position
// write: nothing is created, destroyed or allocated. Nothing here frees, times or labels a popup;
// the popup template's show frees itself. A request whose pool is empty, or whose type has no
// pool, shows nothing, harmlessly.
//
// Placement: `container` sits at the canvas's centre with the canvas's scale; a world point is
// projected through the main camera and the viewport's centre lands on the container's origin.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "game/passengers/pop_up.hpp"
#include "game/passengers/pop_up_data_holder.hpp"
#include "game/passengers/popup_type.hpp"

namespace engine {
class RectTransform;
}

namespace Olvesta {

class PopupManager : public engine::Component {
  inline static engine::Ref<PopupManager> instance_;

 public:
  std::vector<std::shared_ptr<PopUpDataHolder>> popupPoolers;  // one per popup type
  // The scene's manager: the first one created; written only by the manager itself.
  inline static const engine::Ref<PopupManager>& Instance = instance_;
  engine::Ref<engine::GameObject> container;      // inside the canvas; parent of every popup
  engine::Ref<engine::RectTransform> canvasRect;  // its size in canvas units scales the placement
  std::map<PopupType, std::shared_ptr<PopUpDataHolder>> poolerDictionary;
  // A popup of this type was taken from its pool to be shown, for watchers of the run.
  engine::Event<PopupType> shown;

  // The form the game uses: one popup of poptype over location's world position when
  // worldPosition is set, else somewhere on a disc of radius 200 around the container's origin.
  // value is not used.
  void PopMessage(PopupType poptype, float value, engine::Transform* location, bool worldPosition);
  // As many popups as value counts (2.5 shows three), each at a random place on the disc.
  void PopMessage(PopupType poptype, float value);
  // One popup at a random place on the disc; value and location are not used.
  void PopMessage(PopupType poptype, float value, engine::Transform* location);
  // One popup over a world point; what the world-positioned form does with location's position.
  void PopMessageAt(PopupType poptype, engine::Vec3 worldPoint);

  void OnCreate() override;

 private:
  void InitializePoolers();
  // An activated popup of that type, or null when it has no pool or the pool is empty.
  PopUp* GetMessage(PopupType popType);
  void PlaceOver(PopUp& popup, engine::Vec3 worldPoint) const;
  static void PlaceAtRandom(PopUp& popup);
};

}  // namespace Olvesta
