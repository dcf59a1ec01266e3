/*
 * Forwards each call to the running engine's TimeState, so nothing is cached here.
 */
#include "engine/core/time.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"

namespace engine {

float Time::deltaTime() { return Engine::Get().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::Get().time().timeScale; }
// A negative scale becomes 0, so game time cannot be made to run backwards.
void Time::SetTimeScale(float scale) { Engine::Get().time().timeScale = std::max(0.0f, scale); }
float Time::time() { return static_cast<float>(Engine::Get().time().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Get().time().unscaledTime); }
std::int64_t Time::frameCount() { return Engine::Get().time().frameCount; }

}  // namespace engine
