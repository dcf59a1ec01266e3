/*
 * Finds the render world through the running engine, or gives null.
 */
#include "engine/render/render_world.hpp"

namespace engine {

RenderWorld* RenderWorld::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<RenderWorld>() : nullptr;
}

}  // namespace engine
