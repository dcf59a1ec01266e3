// The general toolkit in one include: scene objects and transforms, geometry, colliders, numbers and
// curves, random draws, collections, walkable ground and the network speed check.
#pragma once

#include "game/util/location_transform.hpp"
#include "game/util/quen_tools_collections.hpp"
#include "game/util/quen_tools_geometry.hpp"
#include "game/util/quen_tools_nav.hpp"
#include "game/util/quen_tools_network.hpp"
#include "game/util/quen_tools_numbers.hpp"
#include "game/util/quen_tools_physics.hpp"
#include "game/util/quen_tools_random.hpp"
#include "game/util/quen_tools_scene.hpp"
#include "game/util/random_selection.hpp"
