/*
 * Assigns the objects of a tree to humanoid bones by name alone. FindHumanoidBones walks the tree
 * and hands each name to MatchHumanBone, which splits it into lower-case words with Tokenise,
 * takes the side from them and then tests the words in a fixed order. That order matters, because
 * general words such as arm and leg also occur in the names of more specific bones.
 */
#include "engine/fx/humanoid_bones.hpp"

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/enum_names.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {

// Splits "mixamorig:LeftForeArm" into mixamorig, left, fore, arm and "Arm_L" into arm, l.
void Tokenise(std::string_view name, std::vector<std::string>& tokens) {
  tokens.clear();
  std::string current;
  auto flush = [&] {
    if (!current.empty()) tokens.push_back(current);
    current.clear();
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The cctype functions need a value in the range of unsigned char; a negative char would be
    // undefined behaviour.
    const auto c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c)) {
      flush();
      continue;
    }
    const bool upper = std::isupper(c) != 0;
    const bool afterLower = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
    const bool digitBoundary =
        i > 0 && (std::isdigit(c) != 0) != (std::isdigit(static_cast<unsigned char>(name[i - 1])) != 0);
    // Digits form words of their own, so Spine1 gives spine and 1 and still matches. A run of
    // capitals is not split: LArm gives larm, which names no side.
    if ((upper && afterLower) || digitBoundary) flush();
    current.push_back(static_cast<char>(std::tolower(c)));
  }
  flush();
}

bool Has(const std::vector<std::string>& tokens, std::string_view word) {
  for (const auto& t : tokens)
    if (t == word) return true;
  return false;
}

enum class Side { None, Left, Right };

Side SideOf(const std::vector<std::string>& tokens) {
  const bool left = Has(tokens, "left") || Has(tokens, "l");
  const bool right = Has(tokens, "right") || Has(tokens, "r");
  // Both sides or neither: the name counts as having no side.
  if (left == right) return Side::None;
  return left ? Side::Left : Side::Right;
}

// None would come out as right, so callers rule it out first.
HumanBone Sided(Side side, HumanBone left, HumanBone right) { return side == Side::Left ? left : right; }

}  // namespace

constexpr std::array<const char*, 11> kHumanBoneNames = {
    "Hips",          "Spine",        "Head",         "LeftUpperArm",  "LeftLowerArm", "RightUpperArm",
    "RightLowerArm", "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};
static_assert(kHumanBoneNames.size() == kHumanBoneCount);

const char* HumanBoneName(HumanBone bone) { return EnumName(bone, kHumanBoneNames, "Unknown"); }

HumanBone HumanBoneParent(HumanBone bone) {
  switch (bone) {
    case HumanBone::Hips:
    case HumanBone::Spine:
    case HumanBone::LeftUpperLeg:
    case HumanBone::RightUpperLeg:
      return HumanBone::Hips;
    case HumanBone::Head:
    case HumanBone::LeftUpperArm:
    case HumanBone::RightUpperArm:
      return HumanBone::Spine;
    case HumanBone::LeftLowerArm:
      return HumanBone::LeftUpperArm;
    case HumanBone::RightLowerArm:
      return HumanBone::RightUpperArm;
    case HumanBone::LeftLowerLeg:
      return HumanBone::LeftUpperLeg;
    case HumanBone::RightLowerLeg:
      return HumanBone::RightUpperLeg;
  }
  return HumanBone::Hips;
}

int HumanoidBones::Count() const {
  int n = 0;
  for (Transform* t : bones) n += t ? 1 : 0;
  return n;
}

bool HumanoidBones::IsHumanoid() const { return (*this)[HumanBone::Hips] && Count() >= 2; }

bool MatchHumanBone(std::string_view name, HumanBone& bone) {
  thread_local std::vector<std::string> tokens;
  Tokenise(name, tokens);
  const Side side = SideOf(tokens);
  const bool up = Has(tokens, "upper") || Has(tokens, "up");
  const bool low = Has(tokens, "lower") || Has(tokens, "low") || Has(tokens, "fore");

  // Without a side only the trunk and head can match: Hip means the hips here, while LeftHip is an
  // upper leg further down.
  if (side == Side::None) {
    if (Has(tokens, "head")) return bone = HumanBone::Head, true;
    if (Has(tokens, "hips") || Has(tokens, "hip") || Has(tokens, "pelvis"))
      return bone = HumanBone::Hips, true;
    if (Has(tokens, "spine") || Has(tokens, "chest") || Has(tokens, "torso"))
      return bone = HumanBone::Spine, true;
    return false;
  }
  // Tested before the upper arm, since a bare arm counts as upper: LeftForeArm gives left, fore,
  // arm and would otherwise match there.
  if (Has(tokens, "forearm") || Has(tokens, "lowerarm") || Has(tokens, "elbow") ||
      (Has(tokens, "arm") && low))
    return bone = Sided(side, HumanBone::LeftLowerArm, HumanBone::RightLowerArm), true;
  if (Has(tokens, "upperarm") || Has(tokens, "arm"))
    return bone = Sided(side, HumanBone::LeftUpperArm, HumanBone::RightUpperArm), true;
  // Here the upper bone goes first, since a bare leg counts as lower: RightUpLeg matches through
  // leg and up, while RightLeg falls through to the next test.
  if (Has(tokens, "thigh") || Has(tokens, "upleg") || Has(tokens, "upperleg") || Has(tokens, "hip") ||
      (Has(tokens, "leg") && up))
    return bone = Sided(side, HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg), true;
  if (Has(tokens, "calf") || Has(tokens, "shin") || Has(tokens, "knee") || Has(tokens, "lowerleg") ||
      Has(tokens, "leg"))
    return bone = Sided(side, HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg), true;
  return false;
}

HumanoidBones FindHumanoidBones(Transform& root) {
  HumanoidBones found;
  std::vector<Transform*> stack{&root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    HumanBone bone;
    // bone is set only on a match, so the call must come first. A filled slot is kept, so a Spine1
    // below Spine is passed over.
    if (MatchHumanBone(t->gameObject().name(), bone) && !found[bone]) found[bone] = t;
    const auto& children = t->children();
    // Pushed in reverse so that the first child is popped first, which gives the depth-first
    // order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return found;
}

}  // namespace engine
