// The coin wallet: the scene singleton that holds the player's balance, mirrors it into the
// stored "Coins", shows it on the HUD, home and level-complete texts, and flies pooled coin images
// from a canvas point to the coin counter, the counter popping as each one lands.
//
// The balance lives in the store; `_c` is a cache that every operation here leaves equal to it.
// Earning goes through AddCoins, spending through DecCoins; callers that may hold a stale cache
// refresh `_c` from the store first.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/template.hpp"
#include "engine/tween/ease.hpp"
#include "game/economy/ring_queue.hpp"

namespace engine {
class Camera;
class RectTransform;
class Text;
class TweenAnimation;
}  // namespace engine

class CoinsManager : public engine::Component {
 public:
  // The scene's wallet: the first one created while none is alive.
  inline static engine::Ref<CoinsManager> Instance;

  engine::Ref<engine::Text> coinUIText;                            // gameplay HUD; the landing coins need it
  engine::Ref<engine::Text> coinUITextHome;                        // home screen; may be absent
  engine::Ref<engine::Text> coinCompleteTextHome;                  // level-complete screen; may be absent
  engine::Template animatedCoinTemplate;                           // one flying coin image
  engine::Ref<engine::Transform> target;                           // the coin counter the coins fly to
  engine::Ref<engine::RectTransform> canvasRect;                   // for world-to-canvas conversion
  engine::Ref<engine::RectTransform> cashContainer;                // parent of the pooled coins
  engine::Ref<engine::Camera> mainCam;                             // for world-to-canvas conversion
  engine::Ref<engine::TweenAnimation> CashAnimation;               // the counter's "Pop"
  int maxCoins = 0;                                                // pool size
  Dovrane::RingQueue<engine::Ref<engine::GameObject>> coinsQueue;  // idle pooled coins
  float minAnimDuration = 0.0f;  // seconds of one coin's flight, drawn in this range
  float maxAnimDuration = 0.0f;
  engine::Ease easeType = engine::Ease::Linear;
  float spread = 0.0f;                // canvas units of horizontal scatter at the start
  int CollectionValue = 0;            // authored, unused
  bool AdCase = false;                // authored, unused
  engine::Vec3 targetPosition{0.0f};  // world position of target when created
  int _c = 0;                         // the cached balance
  bool isTesting = false;             // adds 300 coins on every creation

  // The cache only; no store access.
  int Coins() const { return _c; }
  void SetCoins(int value) { _c = value; }

  // Raises the balance and stores it; the texts are left until the next refresh.
  void AddCoins(int amount);
  // Flies amount coins from this canvas point (relative to the canvas centre) to the counter;
  // the balance is not changed.
  void AddCoins(engine::Vec3 collectedCoinPosition, int amount);
  void AddCoins(engine::Vec2 collectedCoinPosition, int amount) {
    AddCoins(engine::Vec3{collectedCoinPosition, 0.0f}, amount);
  }
  // Spends amount when the cached balance covers it (pop, store, refresh the texts) and returns
  // true; otherwise changes nothing and returns false.
  bool DecCoins(int amount);
  // Refreshes the cache from the store; whether it covers amount.
  bool CheckCash(int amount);
  // Refreshes the cache from the store and writes it into the present texts.
  void AddCoinOnGamePlay();

  // A world point as a canvas point relative to the canvas centre: the camera's viewport point
  // scaled by the canvas size. Zero, with a log line, when the camera or canvas is missing.
  static engine::Vec2 WordPointToCanvasPoint(const engine::Camera* camera, engine::Vec3 worldPoint,
                                             const engine::RectTransform* canvasRect);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Animate(engine::Vec3 collectedCoinPosition, int amount);
  void PrepareCoins();
  void Land(engine::GameObject& coin);
  void WriteBalance(engine::Text* text) const;

  std::vector<engine::Ref<engine::GameObject>> pool_;  // every pooled coin, idle or flying
};
