/*
 * Finds the running engine's effect lists, or null without an engine.
 */
#include "engine/fx/fx_world.hpp"

namespace engine {

FxWorld* FxWorld::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<FxWorld>() : nullptr;
}

}  // namespace engine
