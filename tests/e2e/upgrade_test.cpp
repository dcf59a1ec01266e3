// Upgrades bought by tapping the home screen's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "content/tuning/tuning.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/convoy/count_text.hpp"
#include "game/convoy/speedometer.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/upgrade_manager.hpp"
#include "game/ui/number_format.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/event_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

// Shares the speed measurement among the tests that buy or fail to buy a speed, and serves as the
// base of the gauge test. It works in a real run, so a stored upgrade counts only if the bus
// actually drives faster.
class UpgradePanel : public GameSceneTest {
 protected:
  // Plays the finish-line level holding the screen; the highest speed reached within seconds.
  float TopSpeedHeld(float seconds) {
    // A fatal assertion inside Play returns only from Play, not from this helper, so the failure
    // has to be looked up here. The callers look it up again, because the 0 returned is no
    // measured speed.
    Play();
    if (HasFatalFailure()) return 0.0f;
    Hold();
    float top = 0.0f;
    // The predicate samples the speed and returns false every time, so StepUntil runs for the
    // whole duration instead of stopping early. Its result says nothing here and is dropped.
    StepUntil(
        [&] {
          top = std::max(top, Speed());
          return false;
        },
        seconds);
    Release();
    return top;
  }
};

// Each card's big number is its own stored level, read off the home screen as a player sees it.
TEST_F(UpgradePanel, EachCardShowsItsOwnStoredLevel) {
  // The three shown levels differ from one another, so a card wired to another card's key would
  // show a wrong number.
  LoadGameWith([] {
    engine::Prefs::SetFloat(keys::CurrentSpeed, 24.0f);
    engine::Prefs::SetInt(keys::CurrentCapacity, 9);
    engine::Prefs::SetInt(keys::Income, 5);
    engine::Prefs::SetInt(keys::TotalBus, 1);
  });
  // Returns an empty string for a missing card, so the comparison below fails with a message
  // instead of dereferencing null. EXPECT is used because ASSERT cannot stand in a lambda that
  // returns a value.
  const auto shown = [&](std::string_view card) {
    engine::GameObject* label = Named(std::string(card) + "Level");
    const auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    EXPECT_NE(text, nullptr) << "no " << card << " card on the home screen";
    return text ? text->text() : std::string();
  };
  EXPECT_EQ(shown("Speed"), "24");
  EXPECT_EQ(shown("Capacity"), "9");
  EXPECT_EQ(shown("Income"), "5");
}

// The gauge counts in the SPEED card's unit, and its needle has room to show every top speed.
class SpeedGauge : public UpgradePanel, public ::testing::WithParamInterface<float> {};

// Reads the needle at rest and again near top speed. Both the distance travelled and the distance
// left to the end of the dial are then checked.
TEST_P(SpeedGauge, ReadsInTheCardsUnitAndItsNeedleIsNeverPinned) {
  const float top = GetParam();
  LoadGameWith([&] {
    engine::Prefs::SetInt(keys::LevelNumber, kFinishLine);
    engine::Prefs::SetFloat(keys::CurrentSpeed, top);
  });
  const std::string card = Named("SpeedLevel")->GetComponent<engine::Text>()->text();
  EXPECT_EQ(card, holdline::text::General(top));
  ASSERT_NO_FATAL_FAILURE(Play());
  driver().Step();
  engine::GameObject* gauge = Named("Speedometer");
  ASSERT_NE(gauge, nullptr);
  const auto needle = [&] { return Named("Needle")->transform().localEulerAngles().z; };
  const auto number = [&] { return std::stof(gauge->GetComponent<Speedometer>()->speedLabel->text()); };
  const float atRest = needle();

  Hold();
  // Within 2 of the top is near enough, so a speed of 60 passes from 58 on. The wait ends at the
  // first such frame, and the label must not have overshot the top.
  ASSERT_TRUE(StepUntil([&] { return number() >= top - 2.0f; }, 8.0f)) << "the gauge never neared " << card;
  EXPECT_LE(number(), top);
  const float atSpeed = needle();
  Release();
  EXPECT_GT(std::abs(atSpeed - atRest), 30.0f) << "the needle hardly moved";
  const float end = content::tuning::kNeedleAtMax + 360.0f;  // angles read 0..360
  EXPECT_GT(std::abs(atSpeed - end), 3.0f) << "the needle is pinned at the end of the dial";
}

// The slowest case is the speed a fresh profile starts with; 34 and 60 stand for upgraded buses,
// where a needle scaled for the start speed would run out of dial.
INSTANTIATE_TEST_SUITE_P(TopSpeeds, SpeedGauge, ::testing::Values(content::tuning::kStartTopSpeed, 34.0f, 60.0f));

// Follows one purchase through storage, labels, the current run and a restarted process.
TEST_F(UpgradePanel, ASpeedBoughtOnTheHomeScreenRaisesTheTopSpeedOfTheNextRun) {
  constexpr int kCoins = 50;
  LoadGameWith([] { engine::Prefs::SetInt(keys::Coins, kCoins); });
  const float before = engine::Prefs::GetFloat(keys::CurrentSpeed);
  const int price = engine::Prefs::GetInt(keys::SpeedPrice);
  // These two preconditions keep the later arithmetic meaningful: a changed start speed or a price
  // above 50 coins stops the test here rather than failing it further down in a confusing way.
  ASSERT_EQ(before, content::tuning::kStartTopSpeed);
  ASSERT_LE(price, kCoins);

  Tap(ButtonNamed("Speed"));
  EXPECT_EQ(CountPopups("Smile", 0.5f), 1);
  EXPECT_EQ(engine::Prefs::GetFloat(keys::CurrentSpeed), before + 2.0f);
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), kCoins - price);
  EXPECT_EQ(engine::Prefs::GetInt(keys::SpeedPrice), price + content::tuning::kSpeedPriceStep);
  EXPECT_EQ(TextOf(Upgrades().SpeedText), text::General(before + 2.0f));
  EXPECT_EQ(TextOf(Upgrades().speedPrice), std::to_string(price + content::tuning::kSpeedPriceStep));
  EXPECT_EQ(TextOf(Wallet().coinUITextHome), std::to_string(kCoins - price));

  // The bus of this run already has the new top speed...
  const float thisRun = TopSpeedHeld(4.0f);
  // The bound lies halfway between the old top speed and the new one, 2 higher, so a bus still
  // limited to the old speed cannot pass it.
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(thisRun, before + 1.0f);

  // ...and so does the next run's, whose panel shows the stored level and price.
  RestartProcess();
  // Nothing is seeded this time, so the level and price shown must come from what the purchase
  // stored.
  LoadGame();
  EXPECT_EQ(TextOf(Upgrades().SpeedText), text::General(before + 2.0f));
  EXPECT_EQ(TextOf(Upgrades().speedPrice), std::to_string(price + content::tuning::kSpeedPriceStep));
  const float top = TopSpeedHeld(4.0f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(top, before + 1.0f);
  EXPECT_LE(top, before + 2.0f + 1e-3f);
}

// With a single coin and a price above it, the tap must leave coins, level and price alone. The
// run at the end shows that the bus gained no speed either.
TEST_F(UpgradePanel, AnUnaffordableSpeedChangesNothing) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::Coins, 1); });
  const float before = engine::Prefs::GetFloat(keys::CurrentSpeed);
  const int price = engine::Prefs::GetInt(keys::SpeedPrice);
  ASSERT_GT(price, 1);

  Tap(ButtonNamed("Speed"));
  EXPECT_EQ(CountPopups("Cash", 0.5f), 1) << "the cash face says why";
  EXPECT_EQ(engine::Prefs::GetFloat(keys::CurrentSpeed), before);
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::SpeedPrice), price);
  const float top = TopSpeedHeld(4.0f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_LE(top, before + 1e-3f);
}

TEST_F(UpgradePanel, ACapacityBoughtOnTheHomeScreenReachesTheBusAtOnce) {
  // Seeds exactly the stored price, so the purchase is just affordable and must leave 0 coins.
  LoadGameWith([] { engine::Prefs::SetInt(keys::Coins, engine::Prefs::GetInt(keys::CapacityPrice)); });
  const int before = Bus().pessengerCapacity;
  // The bus and the store must agree before the tap; otherwise the +3 checks below would not show
  // that both moved together.
  ASSERT_EQ(before, engine::Prefs::GetInt(keys::CurrentCapacity));

  Tap(ButtonNamed("Capacity"));
  EXPECT_EQ(engine::Prefs::GetInt(keys::CurrentCapacity), before + 3);
  EXPECT_EQ(Bus().pessengerCapacity, before + 3);
  EXPECT_EQ(TextOf(Bus().Totalcapacity), holdline::convoy::CountText(before + 3));
  EXPECT_EQ(TextOf(Upgrades().CapacityText), std::to_string(before + 3));
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), 0);

  // The first checks could pass with a value held only in memory. After the restart the bus has to
  // take its capacity from the store.
  RestartProcess();
  LoadGame();
  EXPECT_EQ(Bus().pessengerCapacity, before + 3);
}

}  // namespace
}  // namespace holdline::e2e
