// Hashed names of the animator parameters the behaviours set, computed once before first use.
#pragma once

namespace Kestrova::CharacterController3 {

struct AnimatorIDs {
  static const int value;        // "Value"
  static const int type;         // "Type"
  static const int subType;      // "SubType"
  static const int jump;         // "Jump"
  static const int revive;       // "Revive"
  static const int doAction;     // "DoAction"
  static const int actionIndex;  // "ActionIndex"
};

}  // namespace Kestrova::CharacterController3
