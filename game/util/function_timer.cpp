/*
 * Runs an action after a delay, optionally filling an image meanwhile. Each timer has a host
 * object whose UpdateHook drives the countdown, and a shared list makes it findable by name. The
 * hook's closure and the list both own the timer; when it ends, it marks itself, destroys its host
 * and leaves the list.
 */
#include "game/util/function_timer.hpp"
#include "engine/core/engine.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Dovrane::Timers {

FunctionTimer::FunctionTimer(std::function<void()> action, float timer, Name timerName,
                             engine::GameObject* obj)
    : action(std::move(action)), timer(timer), timerName(std::move(timerName)), obj(obj) {}

FunctionTimer::FunctionTimer(std::function<void()> action, holdline::FillImage image, float timer,
                             Name timerName, engine::GameObject* obj)
    : action(std::move(action)),
      image(std::move(image)),
      timer(timer),
      totalTime(timer),
      timerName(std::move(timerName)),
      obj(obj) {
  // The parameter has been moved from, so the member must be named explicitly. The fill has to
  // start at zero because UpdateImage adds to it.
  this->image.SetFill(0.0f);
}

void FunctionTimer::InitObjNeeded() {
  // A new root comes with an emptied list, so this must run before a timer is added, not after.
  if (initObject) return;
  initObject = engine::GameObject::Create("FunctionTimers");
  activeTimerList.clear();
}

engine::GameObject* FunctionTimer::MakeHost(bool underRoot) {
  engine::GameObject* host =
      engine::GameObject::Create("TimerObject", underRoot ? &initObject->transform() : nullptr);
  host->AddComponent<UpdateHook>();
  return host;
}

std::function<void()> FunctionTimer::Checked(std::function<void()> action) {
  // An empty std::function would throw when the time is up, so a no-op takes its place.
  if (action) return action;
  engine::log::Error("FunctionTimer: created without an action; it runs out doing nothing");
  return [] {};
}

FunctionTimer::TimerPtr FunctionTimer::Create(std::function<void()> action, float timer, Name timerName) {
  InitObjNeeded();
  engine::GameObject* host = MakeHost(true);
  auto created =
      std::make_shared<FunctionTimer>(Checked(std::move(action)), timer, std::move(timerName), host);
  // The closure's own pointer keeps the timer alive while Update runs, even after the list has
  // dropped it.
  host->GetComponent<UpdateHook>()->onUpdate = [created] { created->Update(); };
  activeTimerList.push_back(created);
  return created;
}

FunctionTimer::TimerPtr FunctionTimer::CreateWithImage(std::function<void()> action,
                                                       holdline::FillImage image, float timer,
                                                       Name timerName) {
  InitObjNeeded();
  if (!image.alive())
    engine::log::Error("FunctionTimer: created without a progress image; it counts down without one");
  engine::GameObject* host = MakeHost(false);
  auto created = std::make_shared<FunctionTimer>(Checked(std::move(action)), std::move(image), timer,
                                                 std::move(timerName), host);
  host->GetComponent<UpdateHook>()->onUpdate = [created] { created->UpdateImage(); };
  activeTimerList.push_back(created);
  return created;
}

void FunctionTimer::StopeTimer(const Name& timerName) {
  // The list is read afresh every step: stopping removes entries (and may even start a new list).
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(activeTimerList.size()); ++i) {
    if (activeTimerList[static_cast<std::size_t>(i)]->timerName != timerName) continue;
    TimerPtr stopped = activeTimerList[static_cast<std::size_t>(i)];  // keeps it alive through the removal
    stopped->DestroySelf();
    // The next entry has moved into the freed slot, so the index steps back. Removing entry 0
    // makes it -1, which is why it is signed.
    --i;
  }
}

void FunctionTimer::RemoveTmer(const FunctionTimer* function) {
  InitObjNeeded();
  auto it = std::find_if(activeTimerList.begin(), activeTimerList.end(),
                         [function](const TimerPtr& t) { return t.get() == function; });
  if (it != activeTimerList.end()) activeTimerList.erase(it);
}

void FunctionTimer::Update() {
  // The hook may still fire after a stop, until the host is gone; the flag keeps the action from
  // running then.
  if (isDestroySelf) return;
  timer -= engine::Time::deltaTime();
  // Reaching exactly zero is not enough: a timer of 1.0 with steps of 0.5 finishes on the third
  // update.
  if (timer < 0.0f) Finish();
}

void FunctionTimer::UpdateImage() {
  if (isDestroySelf) return;
  const float step = engine::Time::deltaTime();
  timer -= step;
  if (timer < 0.0f) {
    Finish();
    return;
  }
  // A step of 0.5 in a total of 2 adds 0.25. A total of zero is skipped to avoid dividing by it.
  if (totalTime > 0.0f) image.SetFill(image.fill() + step / totalTime);
}

void FunctionTimer::Finish() {
  try {
    // The timer is still listed while its action runs, so the action can find it by name.
    action();
  } catch (...) {
    // A throwing action gets the same ending as a normal one; otherwise the timer would stay
    // listed and call it again on the next update.
    if (image.alive()) image.SetFill(1.0f);
    DestroySelf();
    throw;
  }
  if (image.alive()) image.SetFill(1.0f);
  DestroySelf();
}

void FunctionTimer::DestroySelf() {
  isDestroySelf = true;
  engine::Destroy(obj.Get());
  RemoveTmer(this);
}

}  // namespace Dovrane::Timers
