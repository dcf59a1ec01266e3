// The ids of the meshes the look registers in the MeshLibrary. Baked meshes carry their own
// colours (drawn with a white renderer colour); plain ones are white and take the renderer's.
#pragma once

namespace content::look::mesh {

// Baked, coloured.
inline constexpr const char* kBus = "look/bus";
inline constexpr const char* kBusCar = "look/bus_car";
inline constexpr const char* kBusRear = "look/bus_rear";
inline constexpr const char* kCoaster = "look/coaster";
inline constexpr const char* kFlag = "look/flag";
inline constexpr const char* kFinishArch = "look/finish_arch";
inline constexpr const char* kPortal = "look/portal";
inline constexpr const char* kPayGate = "look/pay_gate";
inline constexpr const char* kHurdle = "look/hurdle";
inline constexpr const char* kStopSign = "look/stop_sign";
inline constexpr const char* kDropSign = "look/drop_sign";
inline constexpr const char* kBench = "look/bench";
// Zone boards, in their rule's colour: a bend either way or a crest (slow down), straight on (fast).
inline constexpr const char* kSlowLeftSign = "look/zone_sign/slow_left";
inline constexpr const char* kSlowRightSign = "look/zone_sign/slow_right";
inline constexpr const char* kSlowCrestSign = "look/zone_sign/slow_crest";
inline constexpr const char* kFastSign = "look/zone_sign/fast";
inline constexpr const char* kCoin = "look/coin";
inline constexpr const char* kPine = "look/pine";
inline constexpr const char* kRoundTree = "look/round_tree";
inline constexpr const char* kCactus = "look/cactus";

// Plain, coloured per renderer.
inline constexpr const char* kOutline = "look/outline";       // rectangular frame of a station
inline constexpr const char* kChevron = "look/chevron";       // flat arrow pointing +z
inline constexpr const char* kArrowDown = "look/arrow_down";  // a 3D marker arrow
inline constexpr const char* kTorso = "look/torso";
inline constexpr const char* kHead = "look/head";
inline constexpr const char* kLimb = "look/limb";  // hangs down from its origin, 1 long
inline constexpr const char* kCowboyHat = "look/cowboy_hat";
inline constexpr const char* kCap = "look/cap";
inline constexpr const char* kHair = "look/hair";
inline constexpr const char* kShades = "look/shades";
inline constexpr const char* kRock = "look/rock";
inline constexpr const char* kHill = "look/hill";    // a theme's ring of hills, per theme
inline constexpr const char* kPlate = "look/plate";  // rounded price plate facing -z

// Built-in primitives used as they are.
inline constexpr const char* kBox = "box";
inline constexpr const char* kCylinder = "cylinder";
inline constexpr const char* kPlane = "plane";
inline constexpr const char* kSphere = "sphere";

}  // namespace content::look::mesh
