/*
 * Shows a reaction through the popup manager at the main bus's transform; a missing manager,
 * registry or bus ends the call with a logged error.
 */
#include "game/economy/main_bus_reaction.hpp"

#include "engine/core/log.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/popup_manager.hpp"

namespace holdline::economy {

void PopOverMainBus(PopupType type) {
  if (!Olvesta::PopupManager::Instance) {
    engine::log::Error("Economy: no popup manager in the scene; a reaction over the bus is not shown");
    return;
  }
  if (!ReferenceManager::instance || !ReferenceManager::instance->mainBus) {
    engine::log::Error("Economy: the registry has no main bus; a reaction over the bus is not shown");
    return;
  }
  // Both checks above must come first, since the manager and the bus are dereferenced here.
  Olvesta::PopupManager::Instance->PopMessage(type, 0.0f, &ReferenceManager::instance->mainBus->transform(),
                                              true);
}

}  // namespace holdline::economy
