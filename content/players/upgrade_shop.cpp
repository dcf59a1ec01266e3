/*
 * Matches the buttons under the home screen to the upgrades by object name, and picks the cheapest
 * from the stored prices and balance.
 */
#include "content/players/upgrade_shop.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "engine/ui/button.hpp"
#include "game/economy/stored_keys.hpp"

namespace content::players {

namespace keys = Dovrane::StoredKeys;

engine::Button* CheapestAffordableUpgrade(engine::GameObject& home) {
  std::vector<engine::Button*> buttons;
  home.GetComponentsInChildren<engine::Button>(buttons);
  // The prices and the balance the cards and the coin counter show.
  const int coins = engine::Prefs::GetInt(keys::Coins, 0);
  const std::pair<std::string_view, std::string_view> cards[] = {
      {"Speed", keys::SpeedPrice}, {"Capacity", keys::CapacityPrice}, {"Income", keys::IncomePrice}};
  engine::Button* best = nullptr;
  // One above the balance, so that the strict comparison lets a price equal to it through: with
  // 100 coins, 100 passes and 101 doesn't.
  int bestPrice = coins + 1;
  for (auto* b : buttons)
    for (auto [name, key] : cards)
      if (b->gameObject().name() == name) {
        const int price = engine::Prefs::GetInt(key, 0);
        // A price that isn't stored reads as 0 and is passed over; on a tie the button found first
        // stays.
        if (price > 0 && price < bestPrice) best = b, bestPrice = price;
      }
  return best;
}

}  // namespace content::players
