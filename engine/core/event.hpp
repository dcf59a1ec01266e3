// Multicast events. Handlers run in the order they were added; a handler added while the event is
// being raised first runs at the next raise, one removed during a raise does not run after it.
// Raising with no handler does nothing.
//
// A handler is removed by the id Add returned, or - like a bound method - by its (object, method)
// pair: Add(this, &Foo::OnBar) then Remove(this, &Foo::OnBar).
//
// A binding to something with a life token (a component, an object: see ref.hpp) tracks it: once
// the target is destroyed its handlers are skipped and dropped, so removing them in OnDestroy is
// optional. Add(this, [this] { ... }) ties a lambda to its owner the same way. A binding to a
// plain object is not tracked and must be removed before the object goes.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ref.hpp"

namespace engine {

using HandlerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  HandlerId Add(Fn fn) { return Push(std::move(fn), {}, nullptr); }

  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  HandlerId Add(T* object, M method) {
    return Push([object, method](Args... args) { (object->*method)(args...); }, MakeKey(object, method),
                TokenOf(object));
  }

  // A handler that runs while owner lives; RemoveAll(owner) removes it too.
  HandlerId Add(const Lifetime* owner, Fn fn) {
    Key key;
    key.bound = true;
    key.object = owner;
    return Push(std::move(fn), key, owner ? owner->Life() : nullptr);
  }

  void Remove(HandlerId id) {
    for (auto* list : {&handlers_, &pending_})
      for (auto& h : *list)
        if (h.id == id && !h.dead) return KillAndSettle(h);
  }

  // Removes the last-added handler bound to this object and method, as a delegate removal would.
  template <class T, class M>
  void Remove(T* object, M method) {
    const Key key = MakeKey(object, method);
    for (auto* list : {&pending_, &handlers_})
      for (auto it = list->rbegin(); it != list->rend(); ++it)
        if (!it->dead && it->key.bound && it->key == key) return KillAndSettle(*it);
  }

  // Removes every handler bound to this object.
  void RemoveAll(const void* object) {
    for (auto* list : {&handlers_, &pending_})
      for (auto& h : *list)
        if (!h.dead && h.key.bound && h.key.object == object) Kill(h);
    if (raising_ == 0) Settle();
  }

  void Clear() {
    for (auto* list : {&handlers_, &pending_})
      for (auto& h : *list)
        if (!h.dead) Kill(h);
    if (raising_ == 0) Settle();
  }

  // The handlers that would run; those of destroyed targets do not count.
  int Count() const {
    int n = 0;
    for (const auto* list : {&handlers_, &pending_})
      for (const auto& h : *list) n += h.Runs() ? 1 : 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }
  explicit operator bool() const { return !Empty(); }

  void Raise(Args... args) {
    if (live_ == 0) return;
    ++raising_;
    // Nothing is added to or erased from handlers_ while raising, so entries stay put.
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Handler& h = handlers_[i];
      if (h.dead) continue;
      if (!h.TargetAlive()) Kill(h);  // its target is gone: dropped at the settle below
      else h.fn(args...);
    }
    if (--raising_ == 0) Settle();
  }
  void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

 private:
  struct Key {
    bool bound = false;
    const void* object = nullptr;
    unsigned char method[sizeof(void (Key::*)()) * 2] = {};
    bool operator==(const Key& o) const {
      return object == o.object && std::memcmp(method, o.method, sizeof(method)) == 0;
    }
  };
  struct Handler {
    HandlerId id;
    Fn fn;
    Key key;
    std::shared_ptr<LifeToken> target;  // null when the target is not tracked
    bool dead = false;
    bool TargetAlive() const { return !target || target->alive; }
    bool Runs() const { return !dead && TargetAlive(); }
  };

  template <class T>
  static std::shared_ptr<LifeToken> TokenOf(T* object) {
    if constexpr (std::is_base_of_v<Lifetime, T>)
      return object ? object->Life() : nullptr;
    else
      return nullptr;
  }

  template <class T, class M>
  static Key MakeKey(T* object, M method) {
    static_assert(sizeof(M) <= sizeof(Key::method), "method pointer too large");
    Key k;
    k.bound = true;
    k.object = object;
    std::memcpy(k.method, &method, sizeof(M));
    return k;
  }

  HandlerId Push(Fn fn, Key key, std::shared_ptr<LifeToken> target) {
    const HandlerId id = ++nextId_;
    (raising_ > 0 ? pending_ : handlers_).push_back({id, std::move(fn), key, std::move(target)});
    ++live_;
    return id;
  }

  // Marks only: erasing here would shift the entries under a caller's loop.
  void Kill(Handler& h) {
    h.dead = true;
    --live_;
  }
  void KillAndSettle(Handler& h) {
    Kill(h);
    if (raising_ == 0) Settle();
  }

  void Settle() {
    std::erase_if(handlers_, [](const Handler& h) { return h.dead; });
    for (auto& h : pending_)
      if (h.Runs()) handlers_.push_back(std::move(h));
      else if (!h.dead) --live_;
    pending_.clear();
  }

  std::vector<Handler> handlers_;
  std::vector<Handler> pending_;  // added during a raise
  HandlerId nextId_ = 0;
  int live_ = 0;
  int raising_ = 0;
};

}  // namespace engine
