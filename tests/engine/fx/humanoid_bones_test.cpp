/*
 * Checks how bone names from different rigs are mapped to a small set of humanoid bones, and how a
 * transform tree is searched for them. Name matching works on one string at a time; the search
 * gives each bone the first transform that fits and leaves null where none does. A figure counts
 * as humanoid only if enough of the bones turn up, hips among them.
 */
#include "engine/fx/humanoid_bones.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

TEST(HumanBoneNames, CommonRigNamesAreRecognised) {
  struct Case {
    const char* name;
    HumanBone bone;
  };
  // The plain limb names are the tricky ones. "LeftArm" is the upper arm because the lower one is
  // called "LeftForeArm", while "LeftLeg" is the lower leg because the upper one is "LeftUpLeg".
  // The side may be a word or a single letter, at either end, and a prefix such as "mixamorig:" is
  // passed over.
  const Case cases[] = {
      {"Hips", HumanBone::Hips},
      {"mixamorig:Hips", HumanBone::Hips},
      {"pelvis", HumanBone::Hips},
      {"Spine", HumanBone::Spine},
      {"Spine1", HumanBone::Spine},
      {"UpperChest", HumanBone::Spine},
      {"Head", HumanBone::Head},
      {"LeftUpperArm", HumanBone::LeftUpperArm},
      {"mixamorig:LeftArm", HumanBone::LeftUpperArm},
      {"UpperArm.R", HumanBone::RightUpperArm},
      {"LeftForeArm", HumanBone::LeftLowerArm},
      {"lowerarm_r", HumanBone::RightLowerArm},
      {"R_Elbow", HumanBone::RightLowerArm},
      {"LeftUpLeg", HumanBone::LeftUpperLeg},
      {"thigh_l", HumanBone::LeftUpperLeg},
      {"RightUpperLeg", HumanBone::RightUpperLeg},
      {"LeftLeg", HumanBone::LeftLowerLeg},
      {"calf_r", HumanBone::RightLowerLeg},
      {"RightLowerLeg", HumanBone::RightLowerLeg},
  };
  for (const Case& c : cases) {
    HumanBone bone{};
    // Ends the test on a failed match, since the bone would then hold no result worth comparing.
    ASSERT_TRUE(MatchHumanBone(c.name, bone)) << c.name;
    EXPECT_EQ(bone, c.bone) << c.name << " read as " << HumanBoneName(bone);
  }
}

TEST(HumanBoneNames, OtherPartsAreNotBones) {
  // Several come close on purpose: "Leg" has no side, "LeftRightArm" has both, and "Rider" begins
  // with an R that is not a side mark.
  for (const char* name : {"LeftHand", "RightFoot", "Neck", "LeftShoulder", "Armature", "Rider", "Leg",
                           "Body", "LeftRightArm", ""}) {
    HumanBone bone{};
    EXPECT_FALSE(MatchHumanBone(name, bone)) << name << " read as " << HumanBoneName(bone);
  }
}

TEST(HumanBoneParents, LimbsHangFromTheTrunk) {
  // Parents are given within the reduced set, so the head hangs straight from the spine although a
  // rig may have chest and neck between them.
  EXPECT_EQ(HumanBoneParent(HumanBone::Head), HumanBone::Spine);
  EXPECT_EQ(HumanBoneParent(HumanBone::RightLowerArm), HumanBone::RightUpperArm);
  EXPECT_EQ(HumanBoneParent(HumanBone::LeftUpperLeg), HumanBone::Hips);
  EXPECT_EQ(HumanBoneParent(HumanBone::Spine), HumanBone::Hips);
}

class HumanoidBonesTest : public holdline::testing::EngineTest {};

TEST_F(HumanoidBonesTest, FindsTheFirstMatchOfEachBoneInTheTree) {
  GameObject* root = Make("Figure");
  GameObject* hips = Make("Hips", &root->transform());
  GameObject* spine = Make("Spine", &hips->transform());
  GameObject* chest = Make("Chest", &spine->transform());
  GameObject* head = Make("Head", &chest->transform());
  // Lies below the real head and also contains "Head"; it must not take that bone's place.
  Make("HeadTop_End", &head->transform());
  GameObject* arm = Make("LeftArm", &chest->transform());
  arm->SetActive(false);  // inactive parts count too
  GameObject* thigh = Make("RightUpLeg", &hips->transform());
  GameObject* shin = Make("RightLeg", &thigh->transform());

  const HumanoidBones bones = FindHumanoidBones(root->transform());
  EXPECT_EQ(bones[HumanBone::Hips], &hips->transform());
  EXPECT_EQ(bones[HumanBone::Spine], &spine->transform());
  EXPECT_EQ(bones[HumanBone::Head], &head->transform());
  EXPECT_EQ(bones[HumanBone::LeftUpperArm], &arm->transform());
  EXPECT_EQ(bones[HumanBone::RightUpperLeg], &thigh->transform());
  EXPECT_EQ(bones[HumanBone::RightLowerLeg], &shin->transform());
  EXPECT_EQ(bones[HumanBone::LeftLowerLeg], nullptr);
  // Hips, spine, head, left upper arm, right upper leg and right lower leg. That is enough for a
  // humanoid, although the other limbs are missing.
  EXPECT_EQ(bones.Count(), 6);
  EXPECT_TRUE(bones.IsHumanoid());
}

TEST_F(HumanoidBonesTest, AFigureWithoutHipsIsNoHumanoid) {
  GameObject* root = Make("Crate");
  Make("Head", &root->transform());
  Make("LeftArm", &root->transform());
  EXPECT_FALSE(FindHumanoidBones(root->transform()).IsHumanoid());
  // Hips alone are not enough either, so a stray object of that name does not pass for a figure.
  GameObject* lone = Make("Hips");
  EXPECT_FALSE(FindHumanoidBones(lone->transform()).IsHumanoid());
}

}  // namespace
