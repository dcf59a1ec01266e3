// A component that owns one pointer reader and polls it every frame, as the game's owners do.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/engine.hpp"
#include "tests/support/engine_fixture.hpp"

namespace holdline::testing {

template <class Reader>
class Poller : public engine::Component {
 public:
  explicit Poller(std::unique_ptr<Reader> r) : reader(std::move(r)) {}
  void Update() override { reader->Calculate(); }
  std::unique_ptr<Reader> reader;
};

class InputTest : public EngineTest {
 protected:
  template <class Reader, class... Args>
  Reader& Poll(Args&&... args) {
    auto* poller =
        Make("Reader")->AddComponent<Poller<Reader>>(std::make_unique<Reader>(std::forward<Args>(args)...));
    return *poller->reader;
  }
};

}  // namespace holdline::testing
