// The run's filter on the engine's log: warnings and errors once each, every line once, or all.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/log_filter.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/headless.hpp"
#include "tests/support/file_text.hpp"

namespace {

using holdline::testing::Text;

void LogSome() {
  engine::log::Info("HoldFalse");
  engine::log::Warning("Ads: off");
  engine::log::Info("HoldFalse");
  engine::log::Error("Profile: no folder");
  engine::log::Warning("Ads: off");
}

struct FilterCase {
  app::LogDetail detail;
  const char* written;
};

class LogFilterLines : public ::testing::TestWithParam<FilterCase> {};

TEST_P(LogFilterLines, WriteWhatTheRunShouldSee) {
  engine::LogCapture outer;
  std::FILE* err = std::tmpfile();
  {
    app::LogFilter filter(err, GetParam().detail);
    LogSome();
    filter.Flush();
    LogSome();  // written when the filter goes
  }
  EXPECT_EQ(Text(err), GetParam().written);
  EXPECT_TRUE(outer.Lines().empty());  // nothing reaches the terminal's log around it
  std::fclose(err);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogFilterLines,
    ::testing::Values(FilterCase{app::LogDetail::Problems, "warning: Ads: off\nerror: Profile: no folder\n"},
                      FilterCase{app::LogDetail::EachLineOnce, "HoldFalse\nwarning: Ads: off\nerror: Profile: no folder\n"},
                      FilterCase{app::LogDetail::All,
                                 "HoldFalse\nwarning: Ads: off\nHoldFalse\nerror: Profile: no folder\nwarning: Ads: off\n"
                                 "HoldFalse\nwarning: Ads: off\nHoldFalse\nerror: Profile: no folder\nwarning: Ads: off\n"}));

TEST(LogFilter, DiscardDropsWhatTheCallerExplainsItself) {
  std::FILE* err = std::tmpfile();
  {
    app::LogFilter filter(err, app::LogDetail::Problems);
    engine::log::Error("Window: GLFW cannot start");
    filter.Discard();
  }
  EXPECT_EQ(Text(err), "");
  std::fclose(err);
}

}  // namespace

namespace {

// The whole log says when each line was written, in game time and frames; the filtered ones stay
// bare, so that a repeated line is still found again.
TEST(LogFilter, TheWholeLogStampsEachLineWithTheGameTimeAndFrame) {
  engine::LogCapture outer;
  engine::Engine engine;
  engine::HeadlessDriver driver(engine, 0.05f);
  driver.Step(3);
  std::FILE* err = std::tmpfile();
  {
    app::LogFilter filter(err, app::LogDetail::All);
    engine::log::Warning("Ads: off");
    driver.Step();
    engine::log::Info("HoldFalse");
  }
  const std::string frames = std::to_string(engine.time().frameCount);
  EXPECT_EQ(Text(err), "[t=0.150 frame=" + std::to_string(engine.time().frameCount - 1) +
                           "] warning: Ads: off\n[t=0.200 frame=" + frames + "] HoldFalse\n");
  std::fclose(err);

  std::FILE* quiet = std::tmpfile();
  {
    app::LogFilter filter(quiet, app::LogDetail::Problems);
    engine::log::Warning("Ads: off");
  }
  EXPECT_EQ(Text(quiet), "warning: Ads: off\n");
  std::fclose(quiet);
  engine::log::Info("after");
  ASSERT_FALSE(outer.Lines().empty());
  EXPECT_EQ(outer.Lines().back().stamp, "") << "the stamp goes with the filter that set it";
}

}  // namespace
