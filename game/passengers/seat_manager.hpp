// A marker component: it only tags an object of the scene as the place the seats belong to.
#pragma once

#include "engine/core/component.hpp"

class SeatManager : public engine::Component {};
