/*
 * Stands in for the social SDK by recording calls and answering through the shared queue, never
 * from inside Init or SimulateHideGame.
 */
#include "engine/services/social.hpp"

namespace engine {

bool LocalSocial::IsInitialized() {
  ctx_.log.Record("social", "IsInitialized", {{"result", initialized_}});
  return initialized_;
}

void LocalSocial::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
  ctx_.log.Record("social", "Init");
  onHideGame_ = std::move(onHideGame);
  ctx_.queue.Post(
      [this, life = std::weak_ptr<int>(life_), done = std::move(onInitComplete)] {
        // The weak token is tested before any member is touched, since this may already be
        // destroyed.
        if (life.expired()) return;
        // The outcome is read at delivery, not at Init; once true, a later failing Init cannot
        // undo it.
        initialized_ = initialized_ || initSucceeds_;
        if (done) done();
      },
      1);
}

void LocalSocial::ActivateApp() {
  ctx_.log.Record("social", "ActivateApp");
  if (initialized_) ++activations_;
}

void LocalSocial::SimulateHideGame(bool isGameShown) {
  ctx_.queue.Post([this, life = std::weak_ptr<int>(life_), isGameShown] {
    if (!life.expired() && onHideGame_) onHideGame_(isGameShown);
  });
}

}  // namespace engine
