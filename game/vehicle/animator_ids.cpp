/*
 * Hashes each animator parameter name once, while the program's statics are initialised, so that
 * behaviours pass a ready int instead of a string. Static initialisers in other source files must
 * not rely on these values, since the order between files is unspecified.
 */
#include "game/vehicle/animator_ids.hpp"

#include "engine/anim/animator.hpp"

namespace Kestrova::CharacterController3 {

const int AnimatorIDs::value = engine::Animator::StringToHash("Value");
const int AnimatorIDs::type = engine::Animator::StringToHash("Type");
const int AnimatorIDs::subType = engine::Animator::StringToHash("SubType");
const int AnimatorIDs::jump = engine::Animator::StringToHash("Jump");
const int AnimatorIDs::revive = engine::Animator::StringToHash("Revive");
const int AnimatorIDs::doAction = engine::Animator::StringToHash("DoAction");
const int AnimatorIDs::actionIndex = engine::Animator::StringToHash("ActionIndex");

}  // namespace Kestrova::CharacterController3
