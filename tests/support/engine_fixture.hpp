// A fresh engine and headless driver per test; the engine's log is captured and a journal
// is there for recording components.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/platform/headless.hpp"
#include "tests/support/recorder.hpp"

namespace holdline::testing {

class EngineTest : public ::testing::Test {
 protected:
  // Declared before the engine: the engine's shutdown still writes to them.
  engine::LogCapture log;
  Journal journal;
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};

  // Creates an object in the current scene with the given components' hooks run at once.
  engine::GameObject* Make(const std::string& name = "Object", engine::Transform* parent = nullptr) {
    return engine::GameObject::Create(name, parent);
  }
};

}  // namespace holdline::testing
