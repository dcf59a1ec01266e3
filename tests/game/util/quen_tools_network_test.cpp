// The network speed check: a ping polled once a frame through a fake service.
#include "game/util/quen_tools_network.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

namespace {

namespace QT = TarnwickUtils::QuenTools;

// Answers after a set number of polls with a set round trip.
class FakePing : public holdline::PingService {
 public:
  // The third poll answers by default. The count lives in the service and Start does not reset it,
  // so a second request in the same test answers on its first poll unless polls is set back to 0.
  int pollsUntilDone = 3;
  int answer = 120;
  int polls = 0;
  std::string lastHost;

  std::unique_ptr<holdline::PingRequest> Start(const std::string& host) override {
    lastHost = host;
    return std::make_unique<Request>(*this);
  }

 private:
  struct Request : holdline::PingRequest {
    explicit Request(FakePing& owner) : owner(owner) {}
    // Counting in the owner lets a test read the polls after the request is gone. The >= keeps the
    // answer true if it is asked again.
    bool isDone() override { return ++owner.polls >= owner.pollsUntilDone; }
    int time() const override { return owner.answer; }
    // The request reads the service through this reference, so the service must outlive the
    // requests it hands out.
    FakePing& owner;
  };
};

class NetSpeedTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    ping = std::make_shared<FakePing>();
    QT::SetNetworkSettings({"10.0.0.1", ping});
    behaviour = Make("Checker")->AddComponent<Probe>();
  }
  // The settings are not part of the fixture, so they are emptied here or this test's host and
  // fake would carry over to the next test.
  void TearDown() override { QT::SetNetworkSettings({}); }

  struct Probe : engine::Component {};
  std::shared_ptr<FakePing> ping;
  Probe* behaviour = nullptr;
  int achieved = 0;
};

TEST_F(NetSpeedTest, ARoundTripWithinTheRequiredTimeCallsBack) {
  // 120 equals the fake's answer, which makes the limit inclusive; 200 leaves a margin.
  for (int required : {120, 200}) {
    log.Clear();
    achieved = 0;
    QT::NetworkRequiredSpeed(*behaviour, required, [&] { ++achieved; });
    EXPECT_EQ(ping->lastHost, "10.0.0.1");
    driver.Step(5);
    EXPECT_EQ(achieved, 1) << required;
    EXPECT_TRUE(log.Has("Ping time: 120 ms"));
    EXPECT_FALSE(log.Has("SlowSpeed")) << required;
  }
}

TEST_F(NetSpeedTest, ALongerRoundTripThanRequiredIsSlow) {
  for (int required : {0, 119}) {
    log.Clear();
    // Without this reset the second pass would answer on its first poll instead of its third.
    ping->polls = 0;
    QT::NetworkRequiredSpeed(*behaviour, required, [&] { ++achieved; });
    driver.Step(5);
    EXPECT_EQ(achieved, 0) << required;
    EXPECT_TRUE(log.Has("SlowSpeed")) << required;
  }
}

TEST_F(NetSpeedTest, ThePingIsPolledOnceAFrameWithoutBlocking) {
  ping->pollsUntilDone = 10;
  QT::NetworkRequiredSpeed(*behaviour, 500, [&] { ++achieved; });
  // Read after the call, so a poll made inside the call itself is not counted among the four
  // frames.
  const int before = ping->polls;
  driver.Step(4);
  EXPECT_EQ(ping->polls - before, 4);
  EXPECT_EQ(achieved, 0);
  driver.Step(10);
  EXPECT_EQ(achieved, 1);
}

TEST_F(NetSpeedTest, AFailedPingCountsAsSlow) {
  ping->answer = -1;
  QT::NetworkRequiredSpeed(*behaviour, -5, [&] { ++achieved; });
  driver.Step(5);
  EXPECT_EQ(achieved, 0);
  EXPECT_TRUE(log.Has("SlowSpeed"));
  // The word in the log tells a failed ping apart from a merely slow one, since both report
  // SlowSpeed.
  EXPECT_TRUE(log.HasFragment("failed"));
}

TEST_F(NetSpeedTest, NoHostSetCountsAsSlowWithoutPinging) {
  QT::SetNetworkSettings({"", ping});
  QT::NetworkRequiredSpeed(*behaviour, 0, [&] { ++achieved; });
  driver.Step(3);
  EXPECT_EQ(ping->polls, 0);
  EXPECT_EQ(achieved, 0);
  EXPECT_TRUE(log.Has("SlowSpeed"));
}

TEST_F(NetSpeedTest, StoppingTheBehaviourDropsTheCheck) {
  ping->pollsUntilDone = 5;
  QT::NetworkRequiredSpeed(*behaviour, 500, [&] { ++achieved; });
  behaviour->gameObject().SetActive(false);
  // Ten frames would be enough for the five polls, so a zero count means the check stopped with
  // the object.
  driver.Step(10);
  EXPECT_EQ(achieved, 0);
}

TEST(SystemPing, ANonAddressHostFailsAtOnce) {
  engine::LogCapture capture;
  holdline::SystemPing system;
  auto request = system.Start("example.org; rm -rf /");
  // A refused host still yields a request, already done and with a negative time, so a polling
  // caller needs no separate path.
  EXPECT_TRUE(request->isDone());
  EXPECT_LT(request->time(), 0);
  EXPECT_EQ(capture.ErrorCount(), 1);
}

}  // namespace
