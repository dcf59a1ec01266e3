// The bones of a humanoid figure, found by the names of the objects in its tree.
//
// A figure's parts are recognised the way common rigs name them, whatever the case, separators
// and prefixes: "Hips"/"Pelvis", "Spine"/"Chest"/"Torso", "Head", and for each side ("Left..",
// "..Left", "L_..", "..-L", "..R"...) the upper arm ("UpperArm", "Arm"), the lower arm
// ("LowerArm", "ForeArm", "Elbow"), the upper leg ("UpperLeg", "UpLeg", "Thigh") and the lower
// leg ("LowerLeg", "Leg", "Calf", "Shin", "Knee"). The first match in depth-first order (the root
// first) wins, so the lowest spine bone stands for the trunk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class Transform;

enum class HumanBone : std::uint8_t {
  Hips,
  Spine,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  RightUpperArm,
  RightLowerArm,
  LeftUpperLeg,
  LeftLowerLeg,
  RightUpperLeg,
  RightLowerLeg,
};
inline constexpr std::size_t kHumanBoneCount = 11;

const char* HumanBoneName(HumanBone bone);

// The bone a bone hangs from: the spine and the upper legs from the hips, the head and upper
// arms from the spine, each lower limb from its upper one. The hips hang from nothing and give
// themselves.
HumanBone HumanBoneParent(HumanBone bone);

struct HumanoidBones {
  std::array<Transform*, kHumanBoneCount> bones{};

  Transform* operator[](HumanBone b) const { return bones[static_cast<std::size_t>(b)]; }
  Transform*& operator[](HumanBone b) { return bones[static_cast<std::size_t>(b)]; }
  int Count() const;
  // Hips and at least one more bone: enough to build a humanoid ragdoll.
  bool IsHumanoid() const;
};

// The bone a single object name stands for, if any.
bool MatchHumanBone(std::string_view name, HumanBone& bone);

// Looks through root and its descendants (inactive ones too).
HumanoidBones FindHumanoidBones(Transform& root);

}  // namespace engine
