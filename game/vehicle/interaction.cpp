/*
 * Registers effects by string id and runs them on request; both methods work on the shared
 * `effectors` map.
 */
#include "game/vehicle/interaction.hpp"

#include <stdexcept>

namespace Kestrova::InteractSyetem {

void EffectContainer::AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) {
  // Checked first because emplace would silently keep the old effect for a duplicate id.
  if (effectors.contains(id))
    throw std::invalid_argument("An item with the same key has already been added. Key: " + id);
  effectors.emplace(id, std::move(effect));
}

void EffectContainer::EmitEffect(const std::string& effectId) {
  auto it = effectors.find(effectId);
  if (it != effectors.end() && it->second) it->second->Emit();
}

}  // namespace Kestrova::InteractSyetem
