/*
 * Exercises the coin wallet in scenes built by the shared fixture: the stored balance, its cached
 * copy, the texts that show it and the coins that fly to the counter. Settings and the stored
 * balance are put in place before Load, because the wallet reads them on creation. Balance and
 * flight are separate: AddCoins with a number changes the store, while AddCoins with a point only
 * sends idle pool coins on their way. A landing puts the coin back in the queue, pops the counter
 * and writes the current balance to the HUD.
 */
#include "game/economy/coins_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/economy/stored_values.hpp"
#include "tests/game/economy/wallet_fixture.hpp"

using namespace holdline::testing;
using engine::Vec2;
using engine::Vec3;

namespace {

// Every operation leaves the cache equal to the store.
#define EXPECT_CACHE_IS_STORED() EXPECT_EQ(wallet->_c, Stored())

TEST_F(WalletTest, CreationReadsTheStoredBalanceIntoTheHudAndHomeTextsOnly) {
  Store(42);
  Load();
  EXPECT_EQ(wallet->Coins(), 42);
  EXPECT_CACHE_IS_STORED();
  // A dash stands for a text that has not been written; the third one is first filled by a later
  // refresh.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"42", "42", "-"}));
  EXPECT_EQ(CoinsManager::Instance.Get(), wallet.Get());
  // The point the coins fly to is taken from the counter when the wallet is created.
  EXPECT_EQ(wallet->targetPosition, counter->position());
}

TEST_F(WalletTest, ThePoolIsFilledOnCreationWithIdleCoinsAtTheContainersOrigin) {
  settings.maxCoins = 5;
  Load();
  const auto coins = Coins();
  ASSERT_EQ(coins.size(), 5u);
  EXPECT_EQ(wallet->coinsQueue.Count(), 5u);
  for (engine::GameObject* c : coins) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->transform().localPosition(), Vec3{0.0f});
    EXPECT_EQ(c->transform().localScale(), Vec3{1.0f});
  }
}

TEST_F(WalletTest, TheTestSwitchAddsThreeHundredOnEveryCreation) {
  settings.isTesting = true;
  Store(7);
  Load();
  // The bonus goes on top of the stored balance and is itself stored, so it adds up over loads: 7
  // + 300 = 307, then 307 + 300 = 607.
  EXPECT_EQ(Stored(), 307);
  EXPECT_EQ(hudText->text(), "307");
  Reload();
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(Stored(), 607);
  EXPECT_CACHE_IS_STORED();
}

TEST_F(WalletTest, AddingCoinsStoresTheBalanceButLeavesTheTextsUntilTheNextRefresh) {
  Store(10);
  Load();
  wallet->AddCoins(5);
  EXPECT_EQ(Stored(), 15);
  EXPECT_CACHE_IS_STORED();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"10", "10", "-"}));
  // Despite its name this call adds no coin: the texts go from 10 to the 15 already stored.
  wallet->AddCoinOnGamePlay();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"15", "15", "15"}));
}

TEST_F(WalletTest, SpendingSucceedsExactlyWhenTheBalanceCoversTheAmount) {
  struct Case {
    int balance, amount;
    bool paid;
    int after;
  };
  for (const Case c :
       {Case{5, 5, true, 0}, Case{4, 5, false, 4}, Case{100, 1, true, 99}, Case{0, 1, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.balance) + " pays " + std::to_string(c.amount));
    Store(c.balance);
    Load();
    driver.Step();
    // A refused payment must leave the texts as they were, so they are noted before the attempt. A
    // paid one rewrites all three.
    const std::vector<std::string> before = Texts();
    EXPECT_EQ(wallet->DecCoins(c.amount), c.paid);
    EXPECT_EQ(Stored(), c.after);
    EXPECT_CACHE_IS_STORED();
    EXPECT_EQ(counterPop->IsPlaying("Pop"), c.paid);
    const std::string shown = std::to_string(c.after);
    const std::vector<std::string> expected = c.paid ? std::vector<std::string>{shown, shown, shown} : before;
    EXPECT_EQ(Texts(), expected);
  }
}

TEST_F(WalletTest, CheckingCashRefreshesTheCacheFromTheStore) {
  Store(3);
  Load();
  Store(20);  // written behind the wallet's back
  // The cache still holds 3 here, so this passes only if the check reads the store first. An equal
  // balance is enough.
  EXPECT_TRUE(wallet->CheckCash(20));
  EXPECT_EQ(wallet->_c, 20);
  EXPECT_FALSE(wallet->CheckCash(21));
  EXPECT_CACHE_IS_STORED();
}

TEST_F(WalletTest, TheCacheStaysEqualToTheStoreThroughASequenceOfOperations) {
  Store(0);
  Load();
  wallet->AddCoins(3);
  EXPECT_CACHE_IS_STORED();
  wallet->AddCoins(Vec3{0.0f}, 2);  // flying coins change nothing
  EXPECT_CACHE_IS_STORED();
  EXPECT_FALSE(wallet->DecCoins(4));
  EXPECT_CACHE_IS_STORED();
  // The refused 4 took nothing, so the balance is still 3 and is spent to exactly 0.
  EXPECT_TRUE(wallet->DecCoins(3));
  EXPECT_CACHE_IS_STORED();
  EXPECT_TRUE(wallet->CheckCash(0));
  EXPECT_CACHE_IS_STORED();
  // This leaves time for the two flying coins to land, which must not change the balance either.
  driver.StepSeconds(1.5f);
  EXPECT_CACHE_IS_STORED();
  EXPECT_EQ(Stored(), 0);
}

TEST_F(WalletTest, TheGameplayEventRefreshesAllThreeTexts) {
  Store(1);
  Load();
  driver.Step();
  // The store is changed without telling the wallet, so showing 64 requires the event handler to
  // read it again.
  Store(64);
  GameController::changeGameState.Raise(GameState::Gameplay);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"64", "64", "64"}));
  EXPECT_CACHE_IS_STORED();
}

TEST_F(WalletTest, MissingTextsAreSkipped) {
  settings.texts = false;
  Store(9);
  Load();
  EXPECT_TRUE(wallet->DecCoins(2));
  GameController::changeGameState.Raise(GameState::Gameplay);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"-", "-", "-"}));
  EXPECT_EQ(Stored(), 7);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(WalletTest, CoinsFlyFromTheCanvasPointToTheCounterAndPopItOnEachLanding) {
  settings.maxCoins = 5;
  Store(10);
  Load();
  driver.Step();
  // As a drop station pays: the balance first, then the flight.
  wallet->AddCoins(3);
  const Vec3 from{-100.0f, 50.0f, 0.0f};
  wallet->AddCoins(from, 3);
  EXPECT_EQ(Flying(), 3);
  EXPECT_EQ(wallet->coinsQueue.Count(), 2u);
  for (engine::GameObject* c : Coins()) {
    if (!c->activeSelf()) continue;
    const Vec3 p = c->transform().localPosition();
    // The start is scattered sideways by up to `spread` in either direction, so the coins do not
    // lie on top of each other.
    EXPECT_LE(std::abs(p.x - from.x), settings.spread);
    EXPECT_EQ(p.y, from.y);  // no vertical scatter
    EXPECT_EQ(p.z, from.z);
  }
  EXPECT_EQ(hudText->text(), "10");  // nothing shown before the first landing

  // Watch each landing: the coin ends on the counter, the HUD shows the new total.
  std::vector<engine::GameObject*> inFlight;
  // The flying coins are listed before the first step, because a landed coin is inactive and could
  // not be told from the two that stayed idle.
  for (engine::GameObject* c : Coins())
    if (c->activeSelf()) inFlight.push_back(c);
  std::set<engine::GameObject*> landed;
  int landingFrames = 0;
  ASSERT_TRUE(driver.StepUntil(
      [&] {
        bool any = false;
        for (engine::GameObject* c : inFlight) {
          // The condition runs once per frame, so coins already counted are skipped; one that has
          // just become inactive has landed in this frame.
          if (c->activeSelf() || landed.contains(c)) continue;
          landed.insert(c);
          any = true;
          EXPECT_NEAR(glm::distance(c->transform().position(), counter->position()), 0.0f, 1e-3f);
        }
        if (any) {
          ++landingFrames;
          EXPECT_EQ(hudText->text(), "13");
          EXPECT_TRUE(counterPop->IsPlaying("Pop"));
        }
        return landed.size() == inFlight.size();
      },
      settings.maxAnimDuration + 0.2f));
  // Durations differ from coin to coin and several may land in the same frame, so the number of
  // landing frames can be anything from one to three.
  EXPECT_GE(landingFrames, 1);
  EXPECT_EQ(wallet->coinsQueue.Count(), 5u);
  EXPECT_EQ(Stored(), 13);
}

TEST_F(WalletTest, EachLandingPopsTheCounterAndShowsTheCurrentBalance) {
  Store(0);
  Load();
  driver.Step();
  // Setting both limits to the same value fixes the flight time, which is chosen when the coin is
  // sent: 0.2 seconds for the first and 0.6 for the second. The check at 0.3 falls between the
  // landings, the one at 0.3 + 0.4 = 0.7 after both.
  wallet->minAnimDuration = wallet->maxAnimDuration = 0.2f;
  wallet->AddCoins(Vec3{0.0f}, 1);
  wallet->minAnimDuration = wallet->maxAnimDuration = 0.6f;
  wallet->AddCoins(Vec3{0.0f}, 1);
  wallet->AddCoins(2);
  driver.StepSeconds(0.3f);
  EXPECT_EQ(popsEnded, 1);
  EXPECT_EQ(hudText->text(), "2");
  wallet->AddCoins(1);  // the later landing shows the balance of its own moment
  driver.StepSeconds(0.4f);
  EXPECT_EQ(popsEnded, 2);
  EXPECT_EQ(hudText->text(), "3");
  EXPECT_EQ(homeText->text(), "0");  // landings write the HUD only
}

TEST_F(WalletTest, FlightsLastBetweenTheShortestAndLongestDuration) {
  settings.maxCoins = 8;
  Load();
  driver.Step();
  wallet->AddCoins(Vec3{0.0f}, 8);
  driver.StepSeconds(settings.minAnimDuration - 0.05f);
  EXPECT_EQ(Flying(), 8);
  // Together the two waits come to the longest duration plus 0.05 seconds, so every coin must be
  // down.
  driver.StepSeconds(settings.maxAnimDuration - settings.minAnimDuration + 0.1f);
  EXPECT_EQ(Flying(), 0);
}

TEST_F(WalletTest, AFlightLargerThanTheIdlePoolFliesOnlyTheIdleCoinsAndReusesThem) {
  settings.maxCoins = 2;
  Store(50);
  Load();
  driver.Step();
  const std::size_t objects = engine.ObjectCount();
  // Five are asked for and two are idle, so three are dropped and not queued for later. The
  // balance does not depend on it, since flights do not touch the store.
  wallet->AddCoins(Vec3{0.0f}, 5);
  EXPECT_EQ(Flying(), 2);
  EXPECT_TRUE(wallet->coinsQueue.Empty());
  wallet->AddCoins(Vec3{0.0f}, 1);  // nothing idle: dropped
  EXPECT_EQ(Flying(), 2);
  driver.StepSeconds(settings.maxAnimDuration + 0.1f);
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(wallet->coinsQueue.Count(), 2u);
  wallet->AddCoins(Vec3{0.0f}, 2);
  EXPECT_EQ(Flying(), 2);
  EXPECT_EQ(engine.ObjectCount(), objects);  // nothing instantiated per coin
  EXPECT_EQ(Stored(), 50);
}

TEST_F(WalletTest, WorldPointsConvertToCanvasPointsAboutTheCanvasCentre) {
  Load();
  driver.Step();
  const Vec2 size = canvasRect->rect().size();
  // With a width of 0 the expected x would be 0 in every case, and the check would prove little.
  ASSERT_GT(size.x, 0.0f);
  struct Case {
    Vec3 viewport;
    Vec2 expected;
  };
  // The expected point is (viewport - 0.5) * canvas size: a viewport of 0.25, 0.75 lies a quarter
  // of the width to the left and a quarter of the height up. The depths of 5, 10 and 25 must make
  // no difference.
  for (const Case c :
       {Case{{0.5f, 0.5f, 10.0f}, {0.0f, 0.0f}}, Case{{0.0f, 0.0f, 10.0f}, {-size.x / 2, -size.y / 2}},
        Case{{1.0f, 1.0f, 25.0f}, {size.x / 2, size.y / 2}},
        Case{{0.25f, 0.75f, 5.0f}, {-size.x / 4, size.y / 4}}}) {
    const Vec3 world = camera->ViewportToWorldPoint(c.viewport);
    const Vec2 got = CoinsManager::WordPointToCanvasPoint(camera.Get(), world, canvasRect.Get());
    EXPECT_NEAR(got.x, c.expected.x, 0.05f);
    EXPECT_NEAR(got.y, c.expected.y, 0.05f);
  }
  // A null camera yields the zero point and one logged error. The count of 1 also shows that the
  // conversions above logged none.
  EXPECT_EQ(CoinsManager::WordPointToCanvasPoint(nullptr, Vec3{1.0f}, canvasRect.Get()), Vec2(0.0f));
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(WalletTest, TheFirstWalletAliveIsTheInstance) {
  engine::Ref<CoinsManager> second;
  // The hook holds a reference to the local `second`, so it must be cleared before the test ends,
  // and before Reload, which would otherwise build a second wallet again.
  moreContent = [this, &second] {
    second = Make("SecondWallet")->AddComponent<CoinsManager>();
    second->target = counter;
  };
  Store(5);
  Load();
  EXPECT_EQ(CoinsManager::Instance.Get(), wallet.Get());
  EXPECT_EQ(second->Coins(), 5);  // a later wallet still sets itself up
  // A later scene's wallet takes over once the first is gone.
  moreContent = nullptr;
  engine::Destroy(second.Get());  // one wallet per hub when the scene goes
  driver.Step();
  Reload();
  EXPECT_EQ(CoinsManager::Instance.Get(), wallet.Get());
  EXPECT_EQ(loads, 2);
}

TEST_F(WalletTest, AWalletDestroyedBeforeTheHubIsNoLongerCalledAndItsCoinsNeverLand) {
  Store(5);
  Load();
  driver.Step();
  // Both coins are still in the air when the wallet goes, so a landing that outlived it would show
  // up as a pop.
  wallet->AddCoins(Vec3{0.0f}, 2);
  engine::Destroy(wallet.Get());
  driver.Step();
  ASSERT_FALSE(wallet);
  Store(8);
  GameController::changeGameState.Raise(GameState::Gameplay);
  driver.StepSeconds(settings.maxAnimDuration + 0.1f);
  // The store holds 8 by now; a handler still attached to the event would have written that over
  // the 5.
  EXPECT_EQ(hudText->text(), "5");
  EXPECT_EQ(popsEnded, 0);
}

}  // namespace

namespace {

// A balance at the top of an int must not wrap round to a negative one when a fare is paid in.
TEST_F(WalletTest, ABalanceAtTheTopTakesFaresWithoutOverflowing) {
  Store(2147483647);
  Load();
  EXPECT_EQ(wallet->_c, Dovrane::StoredValues::kMaxAmount);
  // The cap also holds when adding: 1000000000 + 10 is stored as 1000000000. The message is
  // expected once, since the value written back is within range.
  wallet->AddCoins(10);
  EXPECT_EQ(Stored(), Dovrane::StoredValues::kMaxAmount);
  EXPECT_EQ(log.Count("Prefs: stored \"Coins\" is 2147483647, which the game cannot use; using 1000000000 instead"),
            1);
}

}  // namespace
