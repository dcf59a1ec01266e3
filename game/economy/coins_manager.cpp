/*
 * Keeps a cached balance in step with the stored one and flies pooled coins for show.
 * AddCoins(int) and DecCoins write cache and store; the texts follow through AddCoinOnGamePlay or
 * when a coin lands. A coin goes from coinsQueue through Animate and its tween to Land, which
 * queues it again, while pool_ keeps hold of it throughout so that OnDestroy can stop it in
 * flight.
 */
#include "game/economy/coins_manager.hpp"

#include <string>

#include "engine/render/camera.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/economy/stored_values.hpp"
#include "game/flow/game_controller.hpp"

namespace {
constexpr int kTestingBonus = 300;  // coins added on every creation while isTesting
}  // namespace

void CoinsManager::OnCreate() {
  // A second wallet leaves a living first one in place, yet still subscribes and builds its own
  // pool.
  if (!Instance) Instance = this;
  if (target) {
    // Read once: a counter that moves later does not draw the coins after it.
    targetPosition = target->position();
  } else {
    engine::log::Error("CoinsManager: the scene set no target; coins fly to the wallet's own position");
    targetPosition = transform().position();
  }
  _c = Dovrane::ExtendedPrefs::Coins();
  if (isTesting) {
    // The bonus is stored too, so it adds up from scene to scene: 100 becomes 400, then 700.
    _c = Dovrane::StoredValues::Add(_c, kTestingBonus);
    Dovrane::ExtendedPrefs::SetCoins(_c);
  }
  WriteBalance(coinUIText.Get());
  WriteBalance(coinUITextHome.Get());
  GameController::onGameplay.Add(this, &CoinsManager::AddCoinOnGamePlay);
  PrepareCoins();
}

void CoinsManager::OnDestroy() {
  // The hub keeps its handlers until its own scene goes; a wallet gone before it must not be
  // called, nor must a coin still in flight land on it.
  GameController::onGameplay.Remove(this, &CoinsManager::AddCoinOnGamePlay);
  engine::Engine* running = engine::Engine::Current();
  engine::TweenSystem* tweens = running ? running->FindSystem<engine::TweenSystem>() : nullptr;
  if (!tweens) return;
  // pool_ does not tell idle coins from flying ones, so both kinds go to Kill. The landing
  // callback holds this wallet's pointer and must not run once it is gone.
  for (const auto& coin : pool_)
    if (coin) tweens->Kill(*coin);
}

void CoinsManager::AddCoins(int amount) {
  _c = Dovrane::StoredValues::Add(_c, amount);
  Dovrane::ExtendedPrefs::SetCoins(_c);
}

void CoinsManager::AddCoins(engine::Vec3 collectedCoinPosition, int amount) {
  Animate(collectedCoinPosition, amount);
}

bool CoinsManager::DecCoins(int amount) {
  if (_c < amount) return false;
  if (CashAnimation) CashAnimation->Restart("Pop");
  _c -= amount;
  Dovrane::ExtendedPrefs::SetCoins(_c);
  // Must follow the store write, since it reads the balance back; called earlier, it would undo
  // the subtraction in the cache.
  AddCoinOnGamePlay();
  return true;
}

bool CoinsManager::CheckCash(int amount) {
  _c = Dovrane::ExtendedPrefs::Coins();
  return _c >= amount;
}

void CoinsManager::AddCoinOnGamePlay() {
  _c = Dovrane::ExtendedPrefs::Coins();
  WriteBalance(coinUIText.Get());
  WriteBalance(coinUITextHome.Get());
  WriteBalance(coinCompleteTextHome.Get());
}

engine::Vec2 CoinsManager::WordPointToCanvasPoint(const engine::Camera* camera, engine::Vec3 worldPoint,
                                                  const engine::RectTransform* canvasRect) {
  if (!camera || !canvasRect) {
    engine::log::Error("CoinsManager: a world point needs a camera and a canvas to convert; (0, 0) is used");
    return {0.0f, 0.0f};
  }
  const engine::Vec3 v = camera->WorldToViewportPoint(worldPoint);
  const engine::Vec2 size = canvasRect->rect().size();
  // Viewport coordinates run from 0 to 1 from a corner, canvas points from the centre: at width
  // 1000, x 0.75 gives 750 - 500 = 250.
  return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}

void CoinsManager::Animate(engine::Vec3 collectedCoinPosition, int amount) {
  engine::Random& random = engine::Random::Global();
  // An amount of 10 with 6 idle coins flies 6. A zero or negative amount flies none.
  for (int i = 0; i < amount; ++i) {
    if (coinsQueue.Empty()) continue;  // the pool is spent: this coin is dropped
    const engine::Ref<engine::GameObject> coin = coinsQueue.Dequeue();
    if (!coin) continue;  // destroyed from outside; it leaves the pool
    coin->SetActive(true);
    const float r = random.Range(-spread, spread);
    coin->transform().SetLocalPosition(
        {collectedCoinPosition.x + r, collectedCoinPosition.y, collectedCoinPosition.z});
    const float duration = random.Range(minAnimDuration, maxAnimDuration);
    engine::GameObject* flying = coin.Get();
    // A tween whose coin is destroyed ends without calling back, so the pointer is live here.
    engine::Tweens::Move(coin->transform(), targetPosition, duration)
        .SetEase(easeType)
        .OnComplete([this, flying] { Land(*flying); });
  }
}

// The coin is queued again before the text and tween are checked, so a missing one costs no coin.
// The text shows the whole cached balance at the first landing; it does not climb coin by coin.
void CoinsManager::Land(engine::GameObject& coin) {
  coin.SetActive(false);
  coinsQueue.Enqueue(engine::Ref<engine::GameObject>(&coin));
  if (coinUIText)
    WriteBalance(coinUIText.Get());
  else
    engine::log::Error("CoinsManager: the scene set no coinUIText; a landing coin shows no balance");
  if (CashAnimation)
    CashAnimation->Restart("Pop");
  else
    engine::log::Error(
        "CoinsManager: the scene set no CashAnimation; a landing coin does not pop the counter");
}

void CoinsManager::PrepareCoins() {
  if (maxCoins < 0) {
    engine::log::Error("CoinsManager: maxCoins " + std::to_string(maxCoins) +
                       " is negative; no coins are pooled");
    return;
  }
  if (maxCoins == 0) return;
  if (!animatedCoinTemplate) {
    engine::log::Error("CoinsManager: the scene set no animatedCoinTemplate; no coins will fly");
    return;
  }
  engine::Transform* parent = cashContainer ? &cashContainer->transform() : nullptr;
  if (!parent)
    engine::log::Error("CoinsManager: the scene set no cashContainer; pooled coins sit at the scene root");
  // Negative values must be gone by here, as the cast would turn -1 into a huge count.
  const auto count = static_cast<std::size_t>(maxCoins);
  coinsQueue.Reserve(count);
  pool_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    engine::GameObject* coin = animatedCoinTemplate.Instantiate(parent);
    // Position and scale are reset after parenting, so the template's own values do not carry
    // over.
    coin->transform().SetLocalPosition(engine::Vec3{0.0f});
    coin->transform().SetLocalScale(engine::Vec3{1.0f});
    coin->SetActive(false);
    coinsQueue.Enqueue(coin);
    pool_.emplace_back(coin);
  }
}

void CoinsManager::WriteBalance(engine::Text* text) const {
  if (text) text->SetText(std::to_string(_c));
}
