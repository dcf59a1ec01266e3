// Weak references to engine-owned things (objects, components, transforms).
//
// Every such thing carries a shared life token; a Ref holds the pointer and the token and tests
// as absent once the thing is destroyed, however long the Ref is kept. Raw pointers read from a
// Ref must not be kept past the frame.
#pragma once

#include <cassert>
#include <memory>

namespace engine {

struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at.
class Lifetime {
 public:
  Lifetime() : life_(std::make_shared<LifeToken>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  bool IsAlive() const { return life_->alive; }

 protected:
  void EndLife() { life_->alive = false; }
  void ShareLife(const Lifetime& other) { life_ = other.life_; }

 private:
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->Life() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.Get()), life_(ptr_ ? o.Token() : nullptr) {}

  // The thing, or null when absent or destroyed.
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    assert(Get() && "dereferencing an absent reference");
    return Get();
  }
  T& operator*() const { return *operator->(); }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  const std::shared_ptr<LifeToken>& Token() const { return life_; }
  // Two refs are equal when they name the same thing (both absent counts as equal).
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

// The liveness test of a possibly-destroyed thing.
template <class T>
bool IsAlive(const Ref<T>& r) {
  return static_cast<bool>(r);
}

}  // namespace engine
