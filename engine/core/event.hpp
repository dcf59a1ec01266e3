// Multicast events. Handlers run in the order they were added; a handler added while the event is
// being raised first runs at the next raise, one removed during a raise does not run after it.
// Raising with no handler does nothing.
//
// A handler is removed by the id Add returned, or - like a bound method - by its (object, method)
// pair: Add(this, &Foo::OnBar) then Remove(this, &Foo::OnBar).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using HandlerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  HandlerId Add(Fn fn) { return Push(std::move(fn), {}); }

  template <class T, class M>
  HandlerId Add(T* object, M method) {
    return Push([object, method](Args... args) { (object->*method)(args...); }, MakeKey(object, method));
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

  bool Empty() const { return live_ == 0; }
  explicit operator bool() const { return live_ != 0; }
  int Count() const { return live_; }

  void Raise(Args... args) {
    if (live_ == 0) return;
    ++raising_;
    // Nothing is added to or erased from handlers_ while raising, so entries stay put.
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (!handlers_[i].dead) handlers_[i].fn(args...);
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
    bool dead = false;
  };

  template <class T, class M>
  static Key MakeKey(T* object, M method) {
    static_assert(sizeof(M) <= sizeof(Key::method), "method pointer too large");
    Key k;
    k.bound = true;
    k.object = object;
    std::memcpy(k.method, &method, sizeof(M));
    return k;
  }

  HandlerId Push(Fn fn, Key key) {
    const HandlerId id = ++nextId_;
    (raising_ > 0 ? pending_ : handlers_).push_back({id, std::move(fn), key});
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
      if (!h.dead) handlers_.push_back(std::move(h));
    pending_.clear();
  }

  std::vector<Handler> handlers_;
  std::vector<Handler> pending_;  // added during a raise
  HandlerId nextId_ = 0;
  int live_ = 0;
  int raising_ = 0;
};

}  // namespace engine
