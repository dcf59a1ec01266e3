// The run's filter on the engine's log: warnings and errors once each, every line once, or all.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/log_filter.hpp"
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
