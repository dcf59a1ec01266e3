// Gives a test fixture a hidden GL ES 3.0 context, made once per test suite when a display exists
// (test programs that draw run through tests/engine/gl/with_display.sh).
//
//   class MyGlTest : public WithGlContext<EngineTest> {
//     void SetUp() override { if (!HasDisplay()) GTEST_SKIP(); ASSERT_TRUE(context()); ... }
//   };
#pragma once

#include <cstdlib>
#include <memory>

#include "engine/platform/desktop/window.hpp"

namespace holdline::testing {

template <class Base>
class WithGlContext : public Base {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY")) context() = engine::GlContext::CreateHidden();
  }
  static void TearDownTestSuite() { context().reset(); }
  static std::unique_ptr<engine::GlContext>& context() {
    static std::unique_ptr<engine::GlContext> shared;
    return shared;
  }
  static bool HasDisplay() { return std::getenv("DISPLAY") != nullptr; }
};

}  // namespace holdline::testing
