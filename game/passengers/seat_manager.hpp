// A marker component: it only tags an object of the scene as the place the seats belong to.
#pragma once

#include "engine/core/engine.hpp"

class SeatManager : public engine::Component {};
