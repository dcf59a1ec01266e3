// Switched-off components leave the update lists and come back in their old place: the order of
// Update stays the order the components were attached in, and one switched back on mid-pass runs
// in that pass only when its place is still ahead.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "tests/support/engine_fixture.hpp"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Writes its id on Update and then runs an optional action.
struct Ticker : Component {
  Ticker(holdline::testing::Journal& j, std::string id) : journal(j), id(std::move(id)) {}
  void Update() override {
    journal.Add(id);
    if (action) action();
  }
  holdline::testing::Journal& journal;
  std::string id;
  std::function<void()> action;
};

class DispatchOrderTest : public holdline::testing::EngineTest {
 protected:
  DispatchOrderTest() {
    for (const char* id : {"a", "b", "c"}) tickers[id[0] - 'a'] = Make(id)->AddComponent<Ticker>(journal, id);
    driver.Step();  // started
    journal.lines.clear();
  }
  std::vector<std::string> Frame() {
    driver.Step();
    std::vector<std::string> out;
    out.swap(journal.lines);
    return out;
  }
  Ticker* tickers[3] = {};
};

TEST_F(DispatchOrderTest, ComingBackKeepsTheAttachOrder) {
  tickers[0]->SetEnabled(false);
  tickers[1]->gameObject().SetActive(false);
  EXPECT_THAT(Frame(), ElementsAre("c"));
  EXPECT_THAT(Frame(), ElementsAre("c"));  // after they left the lists
  tickers[1]->gameObject().SetActive(true);
  EXPECT_THAT(Frame(), ElementsAre("b", "c"));
  tickers[0]->SetEnabled(true);
  EXPECT_THAT(Frame(), ElementsAre("a", "b", "c"));
}

TEST_F(DispatchOrderTest, SwitchedOnMidPassRunsOnlyWhenStillAhead) {
  tickers[0]->SetEnabled(false);
  tickers[2]->SetEnabled(false);
  EXPECT_THAT(Frame(), ElementsAre("b"));
  tickers[1]->action = [this] {
    tickers[0]->SetEnabled(true);  // behind: next frame
    tickers[2]->SetEnabled(true);  // ahead: this frame
    tickers[1]->action = nullptr;
  };
  EXPECT_THAT(Frame(), ElementsAre("b", "c"));
  EXPECT_THAT(Frame(), ElementsAre("a", "b", "c"));
}

TEST_F(DispatchOrderTest, SwitchedOffMidPassIsSkipped) {
  tickers[0]->action = [this] { tickers[1]->SetEnabled(false); };
  EXPECT_THAT(Frame(), ElementsAre("a", "c"));
  tickers[0]->action = [this] { tickers[1]->SetEnabled(true); };
  EXPECT_THAT(Frame(), ElementsAre("a", "b", "c"));
}

}  // namespace
