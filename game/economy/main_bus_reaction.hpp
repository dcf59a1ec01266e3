// Reactions over the main bus: purchases and pay zones answer the player there.
#pragma once

#include "game/passengers/popup_type.hpp"

namespace holdline::economy {

// Pops one reaction of this type over the registry's main bus (placed at its world position).
// Without a popup manager or a main bus it logs one line and shows nothing.
void PopOverMainBus(PopupType type);

}  // namespace holdline::economy
