/*
 * Hands a front end's haptics and preferences back ends to the engine, skipping whichever is not
 * given.
 */
#include "engine/platform/front_end.hpp"

#include <utility>

#include "engine/prefs/prefs_store.hpp"

namespace engine {

void InstallBackends(Engine& engine, FrontEndDesc& frontEnd) {
  if (frontEnd.haptics) engine.System<HapticsSystem>().SetBackend(std::move(frontEnd.haptics));
  if (frontEnd.store) engine.System<PrefsStore>().UseBackend(std::move(frontEnd.store));
}

}  // namespace engine
