// The social SDK as the game uses it: an is-initialised query, initialisation with two
// callbacks (init complete; the SDK hiding or showing the game) and app activation.
#pragma once

#include <functional>
#include <memory>

#include "engine/services/service_context.hpp"

namespace engine {

class Social {
 public:
  virtual ~Social() = default;
  virtual bool IsInitialized() = 0;
  // onInitComplete runs once on the main thread when initialisation ends (check IsInitialized
  // for the outcome); onHideGame(isGameShown) runs whenever the SDK covers or uncovers the game.
  virtual void Init(std::function<void()> onInitComplete,
                    std::function<void(bool isGameShown)> onHideGame) = 0;
  virtual void ActivateApp() = 0;
};

// Records IsInitialized, Init, ActivateApp. Initialisation completes after a frame, succeeding
// unless a test says otherwise; a test can make the SDK cover and uncover the game.
class LocalSocial final : public Social {
 public:
  explicit LocalSocial(ServiceContext context) : ctx_(context) {}
  bool IsInitialized() override;
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
  void ActivateApp() override;

  void SetInitSucceeds(bool succeeds) { initSucceeds_ = succeeds; }
  // Delivers onHideGame(isGameShown) during the next frame.
  void SimulateHideGame(bool isGameShown);
  bool initialized() const { return initialized_; }
  int activations() const { return activations_; }

 private:
  ServiceContext ctx_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // queued callbacks check it
  std::function<void(bool)> onHideGame_;
  bool initialized_ = false;
  bool initSucceeds_ = true;
  int activations_ = 0;
};

}  // namespace engine
