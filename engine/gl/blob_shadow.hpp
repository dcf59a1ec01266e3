// The blob shadow's data now lives with the other render data; this keeps older includes building.
#pragma once

#include "engine/render/blob_shadow.hpp"
