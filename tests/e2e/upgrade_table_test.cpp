// The upgrade table is what the home screen shows and what its cards buy: each row's card bears
// its title, and a tap on it spends the row's price and raises the row's stored level and price.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/upgrades.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/stored_keys.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

TEST(UpgradeRows, EachRowHasItsOwnCardKeysAndButton) {
  std::set<std::string> names, keysSeen;
  std::vector<void (UpgradeManager::*)()> buttons;
  for (const content::UpgradeRow& row : content::kUpgrades) {
    EXPECT_TRUE(names.insert(row.button).second) << row.button;
    EXPECT_TRUE(keysSeen.insert(std::string(row.levelKey)).second) << row.levelKey;
    EXPECT_TRUE(keysSeen.insert(std::string(row.priceKey)).second) << row.priceKey;
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), row.buy), 0) << row.button;
    buttons.push_back(row.buy);
    EXPECT_GT(row.seedPrice, 0);
    EXPECT_GT(row.priceStep, 0);
  }
}

class UpgradeTable : public GameSceneTest {};

TEST_F(UpgradeTable, EveryCardShowsItsRowAndBuysIt) {
  for (const content::UpgradeRow& row : content::kUpgrades) {
    SCOPED_TRACE(row.button);
    LoadGameWith([&] { engine::Prefs::SetInt(keys::Coins, row.seedPrice); });
    engine::GameObject* title = Named(std::string(row.button) + "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text(), row.title);
    const int level = content::StoredUpgradeLevel(row);
    EXPECT_EQ(level, static_cast<int>(row.seedLevel));
    EXPECT_EQ(engine::Prefs::GetInt(row.priceKey), row.seedPrice);

    Tap(ButtonNamed(row.button));
    StepSeconds(0.1f);
    EXPECT_GT(content::StoredUpgradeLevel(row), level);
    EXPECT_EQ(engine::Prefs::GetInt(row.priceKey), row.seedPrice + row.priceStep);
    EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), 0);
    engine::GameObject* price = Named(std::string(row.button) + "Price");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetComponent<engine::Text>()->text(), std::to_string(row.seedPrice + row.priceStep));
    StopProcess();
    std::filesystem::remove_all(profile);  // the next row starts on a fresh profile
  }
}

}  // namespace
}  // namespace holdline::e2e
