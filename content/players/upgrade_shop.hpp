// What a player sees on the home screen's upgrade cards: each card's price and the balance.
#pragma once

#include "engine/core/engine.hpp"

namespace engine {
class Button;
}

namespace content::players {

// The card of the cheapest upgrade the balance covers, or null.
engine::Button* CheapestAffordableUpgrade(engine::GameObject& home);

}  // namespace content::players
