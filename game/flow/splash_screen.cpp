#include "game/flow/splash_screen.hpp"

namespace {
// The timed filling stops updating the bar once it has reached this much.
constexpr float kTimedFillLimit = 0.85f;
// An asynchronous load reports this progress once it is loaded and waits for activation.
constexpr float kLoadedProgress = 0.9f;
constexpr float kFullBarSeconds = 1.0f;
constexpr int kSplashBuildIndex = 0;
}  // namespace

void SplashScreen::Start() {
  if (!Loading) engine::log::Warning("SplashScreen: no loading bar is set; the scene loads without one");
  StartRoutine(LoadingSequence());
}

void SplashScreen::Update() {
  if (!DoneLoading) return;
  if (operation) operation->allowSceneActivation = true;
  engine::Scenes().UnloadScene(kSplashBuildIndex);
}

engine::Routine SplashScreen::LoadingSequence() {
  SetFill(0.0f);
  for (float t = 0.0f; t < minTimeToComplete;) {
    t += engine::Time::deltaTime();
    if (Fill() < kTimedFillLimit) SetFill(t / minTimeToComplete);
    co_await engine::NextFrame{};
  }

  operation = engine::Scenes().LoadSceneAsync(sceneToLoad);
  operation->allowSceneActivation = false;
  while (operation->progress() < kLoadedProgress) co_await engine::NextFrame{};

  SetFill(1.0f);
  co_await engine::WaitSeconds{kFullBarSeconds};
  DoneLoading = true;
}

void SplashScreen::SetFill(float amount) {
  if (Loading) Loading->SetFillAmount(amount);
}

float SplashScreen::Fill() const { return Loading ? Loading->fillAmount() : 0.0f; }
