/*
 * Drives the local versions of the game's services (social, analytics, remote config, attribution
 * and ads) and checks two things about them: what the call log records and when callbacks arrive.
 * Calls are logged as they are made, while their callbacks and events go through a queue that runs
 * during a later frame, so the tests make a call, step the driver and then compare what was seen.
 * The ad tests also follow an interstitial from load to close, and end by searching the logs for
 * secrets.
 */
#include "engine/services/services.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/engine/services/services_fixture.hpp"

namespace {

using engine::AdError;
using engine::AdInfo;
using engine::AnalyticsParameter;
using engine::DependencyStatus;
using engine::LocalAdNetwork;
using holdline::testing::kBannerUnit;
using holdline::testing::kInterstitialUnit;

class ServicesCallsTest : public holdline::testing::ServicesTest {};

TEST_F(ServicesCallsTest, EveryCallIsRecordedInOrderWithItsArguments) {
  // A query is recorded as well, together with its answer.
  services.social().IsInitialized();
  services.social().Init([] {}, [](bool) {});
  services.analytics().CheckAndFixDependencies([](DependencyStatus) {});
  // The defaults must be logged in the order given, and with their types still visible: 1 for the
  // integer, 1.0 for the float.
  services.remoteConfig().SetDefaultsAsync({{"config_test_string", "default local string"},
                                            {"config_test_int", std::int64_t{1}},
                                            {"config_test_float", 1.0},
                                            {"config_test_bool", false}},
                                           [] {});
  services.attribution().SendEvent(
      "af_tutorial_completion",
      {{"af_success", "True"}, {"af_tutorial_id", "1"}, {"af_content", "GettingStarted"}});
  // An event with one named parameter is logged as "parameter" and "value"; one with a list gets a
  // "parameters" array, and one with neither gets only its name.
  services.analytics().LogEvent("Level-Complete", "Level no", 0);
  services.analytics().LogEvent("ad_impression", {AnalyticsParameter::String("ad_platform", "Local"),
                                                  AnalyticsParameter::Double("value", 0.25)});
  services.analytics().LogEvent(engine::Analytics::kEventLevelEnd);
  services.ads().SetUserId("USER_ID");
  services.ads().ShowMediationDebugger();

  // Callbacks leave no trace in the arguments, which is why Init and CheckAndFixDependencies show
  // empty objects.
  EXPECT_EQ(
      services.log().Lines(),
      (std::vector<std::string>{
          R"(social.IsInitialized {"result":false})",
          R"(social.Init {})",
          R"(analytics.CheckAndFixDependencies {})",
          R"(remoteConfig.SetDefaultsAsync {"defaults":{"config_test_string":"default local string",)"
          R"("config_test_int":1,"config_test_float":1.0,"config_test_bool":false}})",
          R"(attribution.SendEvent {"name":"af_tutorial_completion","values":{"af_success":"True",)"
          R"("af_tutorial_id":"1","af_content":"GettingStarted"}})",
          R"(analytics.LogEvent {"name":"Level-Complete","parameter":"Level no","value":0})",
          R"(analytics.LogEvent {"name":"ad_impression","parameters":[{"name":"ad_platform","value":"Local"},)"
          R"({"name":"value","value":0.25}]})",
          R"(analytics.LogEvent {"name":"level_end"})",
          R"(ads.SetUserId {"userId":"USER_ID"})",
          R"(ads.ShowMediationDebugger {})",
      }));
  // Without a name the count covers all three LogEvent calls; with one it keeps only the matching
  // event.
  EXPECT_EQ(services.log().Count("analytics", "LogEvent"), 3);
  EXPECT_EQ(services.log().Count("analytics", "LogEvent", "Level-Complete"), 1);
  ASSERT_NE(services.log().Find("attribution", "SendEvent", "af_tutorial_completion"), nullptr);
  EXPECT_EQ(services.localAds()->debuggerShown(), 1);
}

// Writes its hooks into the journal, so a callback can be placed within the frame.
class FramePhases : public engine::Component {
 public:
  // The journal is kept by reference, so it must outlive the component.
  explicit FramePhases(holdline::testing::Journal& j) : journal_(j) {}
  void Update() override { journal_.Add("Update"); }
  void LateUpdate() override { journal_.Add("LateUpdate"); }

 private:
  holdline::testing::Journal& journal_;
};

TEST_F(ServicesCallsTest, CallbacksArriveOnTheMainThreadDuringAFrameNotInsideTheCall) {
  Make()->AddComponent<FramePhases>(journal);
  // This frame gets the new component started; clearing the journal then leaves only the frame
  // being tested.
  driver.Step();
  journal.lines.clear();

  std::thread::id where;
  // Starts as something other than the expected answer, so a callback that never came would be
  // noticed.
  DependencyStatus got = DependencyStatus::UnavailableOther;
  services.analytics().CheckAndFixDependencies([&](DependencyStatus s) {
    where = std::this_thread::get_id();
    got = s;
    journal.Add("checked");
  });
  services.remoteConfig().SetDefaultsAsync({{"k", true}}, [&] { journal.Add("defaults"); });
  EXPECT_TRUE(journal.lines.empty());  // nothing inside the calls
  driver.Step();
  // Queued callbacks run after Update and before LateUpdate, in the order they were asked for, so
  // a LateUpdate already sees their effect in the same frame.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"Update", "checked", "defaults", "LateUpdate"}));
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_EQ(got, DependencyStatus::Available);
}

TEST_F(ServicesCallsTest, QueueDelaysByFramesAndPostsFromACallbackWaitForTheNextFrame) {
  std::vector<std::string> seen;
  // Posted first but due in the third frame, so posts of the shorter default delay overtake it.
  services.queue().Post([&] { seen.push_back("later"); }, 3);
  services.queue().Post([&] {
    seen.push_back("first");
    // Posted while the queue is running, so it must wait for the next frame. Otherwise a callback
    // that keeps posting itself would never let the frame end.
    services.queue().Post([&] { seen.push_back("nested"); });
  });
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "nested"}));
  driver.Step();  // the third frame since it was posted
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "nested", "later"}));
}

TEST_F(ServicesCallsTest, DependencyCheckReportsTheConfiguredStatus) {
  services.localAnalytics()->SetDependencyStatus(DependencyStatus::UnavailableOther);
  services.localAnalytics()->SetCheckDelayFrames(2);
  // No real status is expected to be -1, so it shows that the callback has not run. With a delay
  // of 2, that is still so after one frame.
  int status = -1;
  services.analytics().CheckAndFixDependencies([&](DependencyStatus s) { status = static_cast<int>(s); });
  driver.Step();
  EXPECT_EQ(status, -1);
  driver.Step();
  // The number behind UnavailableOther; a change in the enum's order would show up here.
  EXPECT_EQ(status, 7);
  EXPECT_STREQ(engine::DependencyStatusName(DependencyStatus::UnavailableOther), "UnavailableOther");
}

TEST_F(ServicesCallsTest, RemoteConfigKeepsItsDefaults) {
  auto& config = engine::RemoteConfig::DefaultInstance();
  EXPECT_EQ(&config, &services.remoteConfig());
  // When a key appears twice in one call, the later entry wins, so the value is 2. Passing no
  // callback is allowed.
  config.SetDefaultsAsync({{"config_test_int", std::int64_t{1}}, {"config_test_int", std::int64_t{2}}},
                          nullptr);
  // A second call adds to the defaults and does not clear the first call's, as the two reads below
  // show.
  config.SetDefaultsAsync({{"config_test_string", "text"}}, nullptr);
  EXPECT_EQ(config.GetValue("config_test_int"), engine::ConfigValue(std::int64_t{2}));
  EXPECT_EQ(config.GetValue("config_test_string"), engine::ConfigValue(std::string("text")));
  // An unknown key gives a value that tests as false.
  EXPECT_FALSE(config.GetValue("missing"));
}

TEST_F(ServicesCallsTest, SocialInitialisesAFrameLaterAndCanHideTheGame) {
  auto* social = services.localSocial();
  std::vector<std::string> seen;
  // The callback says only that the attempt is over; whether it worked has to be asked through
  // IsInitialized(). The failing run at the end of this test gets the same callback.
  services.social().Init([&] { seen.push_back(services.social().IsInitialized() ? "ready" : "failed"); },
                         [&](bool shown) { seen.push_back(shown ? "shown" : "hidden"); });
  EXPECT_FALSE(social->initialized());
  driver.Step(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"ready"}));
  services.social().ActivateApp();
  EXPECT_EQ(social->activations(), 1);
  social->SimulateHideGame(false);
  social->SimulateHideGame(true);
  // Hiding and showing are queued like other callbacks, so nothing has arrived yet; both come in
  // the next frame, in order.
  EXPECT_EQ(seen.size(), 1u);
  driver.Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"ready", "hidden", "shown"}));

  services.SetSocial(nullptr);  // a fresh local one
  // Fetched again through services, because the earlier pointer belongs to the network that was
  // just replaced.
  services.localSocial()->SetInitSucceeds(false);
  seen.clear();
  services.social().Init([&] { seen.push_back(services.social().IsInitialized() ? "ready" : "failed"); },
                         nullptr);
  driver.Step(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"failed"}));
}

// Subscribes to every interstitial event and notes them.
struct InterstitialWatch {
  // The handlers hold on to this object and are not removed here, so a watch must stay in place
  // until the last frame that can raise an ad event.
  explicit InterstitialWatch(engine::AdMediation& ads) {
    ads.onInterstitialLoaded.Add([this](const std::string&, const AdInfo&) { seen.push_back("loaded"); });
    ads.onInterstitialLoadFailed.Add(
        [this](const std::string&, const AdError& e) { seen.push_back("failed " + std::to_string(e.code)); });
    ads.onInterstitialDisplayed.Add(
        [this](const std::string&, const AdInfo&) { seen.push_back("displayed"); });
    ads.onInterstitialDisplayFailed.Add(
        [this](const std::string&, const AdError&, const AdInfo&) { seen.push_back("display failed"); });
    ads.onInterstitialClicked.Add([this](const std::string&, const AdInfo&) { seen.push_back("clicked"); });
    ads.onInterstitialHidden.Add([this](const std::string&, const AdInfo&) { seen.push_back("hidden"); });
    ads.onInterstitialRevenuePaid.Add([this](const std::string&, const AdInfo& info) {
      seen.push_back("revenue " + info.adFormat);
      lastInfo = info;
    });
  }
  std::vector<std::string> seen;
  AdInfo lastInfo;
};

class AdNetworkTest : public holdline::testing::ServicesTest {
 protected:
  // The key has to be set before the start, which checks it. Initialisation finishes in a later
  // frame, not inside this call.
  void Start() {
    services.ads().SetSdkKey(holdline::testing::FakeSdkKey());
    services.ads().InitializeSdk();
  }
  LocalAdNetwork& network() { return *services.localAds(); }
};

TEST_F(AdNetworkTest, FailingThenSucceedingInterstitialLoad) {
  InterstitialWatch watch(services.ads());
  // Only the next load fails, so the second request below can succeed.
  network().FailNextLoads(1);
  Start();
  services.ads().LoadInterstitial(kInterstitialUnit);
  // Enough frames for initialisation, which the load has to wait for, and then for the load
  // itself.
  driver.Step(3);
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"failed 204"}));
  EXPECT_FALSE(services.ads().IsInterstitialReady(kInterstitialUnit));

  services.ads().LoadInterstitial(kInterstitialUnit);
  // The state changes inside the call; the "loaded" event follows in a later frame.
  EXPECT_EQ(network().interstitialState(kInterstitialUnit), LocalAdNetwork::InterstitialState::Loading);
  driver.Step(3);
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"failed 204", "loaded"}));
  EXPECT_TRUE(services.ads().IsInterstitialReady(kInterstitialUnit));

  services.ads().ShowInterstitial(kInterstitialUnit);
  // The ad is up at once, though its "displayed" and "revenue" events take frames to arrive.
  EXPECT_TRUE(network().IsInterstitialShowing());
  driver.Step(3);
  EXPECT_EQ(watch.seen.back(), "revenue INTER");
  EXPECT_EQ(watch.lastInfo.adUnitId, kInterstitialUnit);
  EXPECT_EQ(watch.lastInfo.networkName, "LocalNetwork");
  EXPECT_TRUE(network().IsInterstitialShowing());  // until the player closes it
  // Click and close are both made before the next frame; their events must still come in that
  // order.
  network().ClickInterstitial();
  network().CloseInterstitial();
  EXPECT_FALSE(network().IsInterstitialShowing());
  driver.Step();
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"failed 204", "loaded", "displayed", "revenue INTER",
                                                  "clicked", "hidden"}));
  // A shown ad is used up: the unit is idle again and needs a new load before the next show.
  EXPECT_EQ(network().interstitialState(kInterstitialUnit), LocalAdNetwork::InterstitialState::Idle);
}

TEST_F(AdNetworkTest, LoadsTakeTheirFramesAndWaitForInitialisation) {
  InterstitialWatch watch(services.ads());
  int initialised = 0;
  services.ads().onSdkInitialized.Add([&] { ++initialised; });
  network().SetLoadDelayFrames(4);
  // The request is kept, not dropped and not started: ten frames pass with no event and no load
  // counted.
  services.ads().LoadInterstitial(kInterstitialUnit);  // before the SDK is started
  driver.Step(10);
  EXPECT_TRUE(watch.seen.empty());
  EXPECT_EQ(network().loadsStarted(), 0);

  Start();
  driver.Step();  // initialised
  EXPECT_EQ(initialised, 1);
  // The four frames of delay count from initialisation, so three more show nothing and the fourth
  // brings the ad.
  driver.Step(3);
  EXPECT_TRUE(watch.seen.empty());
  driver.Step();
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"loaded"}));
  // Asking again for a ready ad starts no load and raises no second event, so the count stays at
  // 1.
  services.ads().LoadInterstitial(kInterstitialUnit);  // already loaded: nothing more
  driver.Step(5);
  EXPECT_EQ(watch.seen.size(), 1u);
  EXPECT_EQ(network().loadsStarted(), 1);
}

TEST_F(AdNetworkTest, LoadsFailWhileToldAndDisplayCanFail) {
  InterstitialWatch watch(services.ads());
  Start();
  // Unlike FailNextLoads, this lasts until it is switched off, so all three requests in the loop
  // fail.
  network().SetLoadsFail(true);
  for (int i = 0; i < 3; ++i) {
    services.ads().LoadInterstitial(kInterstitialUnit);
    driver.Step(2);
  }
  EXPECT_EQ(watch.seen, (std::vector<std::string>(3, "failed 204")));
  network().SetLoadsFail(false);
  services.ads().LoadInterstitial(kInterstitialUnit);
  driver.Step(2);
  network().FailNextDisplay();
  services.ads().ShowInterstitial(kInterstitialUnit);
  // The failure is known at once, but its event waits for the next frame. The loaded ad is lost
  // with it, leaving the unit idle.
  EXPECT_FALSE(network().IsInterstitialShowing());
  driver.Step();
  EXPECT_EQ(watch.seen.back(), "display failed");
  EXPECT_EQ(network().interstitialState(kInterstitialUnit), LocalAdNetwork::InterstitialState::Idle);
}

TEST_F(AdNetworkTest, MalformedKeyKeepsTheSdkOffWithOneLineWithoutTheValue) {
  int initialised = 0;
  services.ads().onSdkInitialized.Add([&] { ++initialised; });
  services.ads().SetSdkKey("not-a-key-at-all");
  services.ads().InitializeSdk();
  driver.Step(5);
  EXPECT_EQ(initialised, 0);
  EXPECT_FALSE(services.ads().IsInitialized());
  EXPECT_TRUE(log.Has("Ads: the SDK key is missing or is not 86 letters and digits; the ad SDK stays off"));
  // Searches for just the start of the key, so that a shortened copy in a message would be caught
  // too.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("not-a-key"), std::string::npos);
}

TEST_F(AdNetworkTest, BannerKeepsItsStateAndPaysOnce) {
  int paid = 0;
  // The comparison adds 1 for a banner's revenue and 0 for another format's.
  services.ads().onBannerRevenuePaid.Add(
      [&](const std::string&, const AdInfo& i) { paid += i.adFormat == "BANNER"; });
  Start();
  driver.Step();
  services.ads().CreateBanner(kBannerUnit, engine::BannerPosition::BottomCenter);
  services.ads().SetBannerBackgroundColor(kBannerUnit, engine::Color::Black());
  // Creating a banner does not show it; that takes a call to ShowBanner.
  EXPECT_FALSE(network().IsBannerVisible());
  services.ads().ShowBanner(kBannerUnit);
  // Showing a banner that is already visible must change nothing, and above all not pay a second
  // time.
  services.ads().ShowBanner(kBannerUnit);
  const auto* banner = network().FindBanner(kBannerUnit);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->visible);
  EXPECT_EQ(banner->position, engine::BannerPosition::BottomCenter);
  EXPECT_EQ(banner->background, engine::Color::Black());
  driver.Step(2);
  EXPECT_EQ(paid, 1);
  // Entries 0 and 1 are SetSdkKey and InitializeSdk from Start(), so the banner's calls begin at
  // 2. Its id is logged as a label, and 7 is the number of BottomCenter.
  EXPECT_EQ(services.log().Lines("ads").at(2),
            R"(ads.CreateBanner {"adUnitId":"<banner ad unit>","position":7})");
  EXPECT_EQ(services.log().Lines("ads").at(3),
            R"(ads.SetBannerBackgroundColor {"adUnitId":"<banner ad unit>","color":[0.0,0.0,0.0,1.0]})");
}

TEST_F(AdNetworkTest, RevenueOfEveryFormatReachesItsEvent) {
  std::vector<std::string> seen;
  // Builds a handler that notes its own label beside the format it was given, so revenue sent to
  // the wrong event shows as a mismatched pair. The list is captured by reference and must outlive
  // the handlers.
  auto note = [&](const char* what) {
    return [&seen, what](const std::string&, const AdInfo& i) {
      seen.push_back(std::string(what) + " " + i.adFormat);
    };
  };
  services.ads().onInterstitialRevenuePaid.Add(note("inter"));
  services.ads().onRewardedRevenuePaid.Add(note("rewarded"));
  services.ads().onBannerRevenuePaid.Add(note("banner"));
  services.ads().onMRecRevenuePaid.Add(note("mrec"));
  // Revenue can be paid without starting the SDK or loading an ad. The format alone picks the
  // event, which is why two formats can share a unit id here.
  network().PayRevenue(engine::AdFormat::Interstitial, kInterstitialUnit, 0.1);
  network().PayRevenue(engine::AdFormat::Rewarded, kInterstitialUnit, 0.1);
  network().PayRevenue(engine::AdFormat::Banner, kBannerUnit, 0.1);
  network().PayRevenue(engine::AdFormat::MRec, kBannerUnit, 0.1);
  driver.Step();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"inter INTER", "rewarded REWARDED", "banner BANNER", "mrec MREC"}));
}

TEST_F(AdNetworkTest, SecretsNeverReachTheCallLogTheFileOrTheEngineLog) {
  // The test does not create the logs folder; that is left to the call log.
  const auto file = folder / "logs" / "calls.jsonl";
  auto settings = Settings();
  settings.callLogPath = file.string();
  // Must come before Start(), so that the key's own call goes into the file and the file holds as
  // many lines as the log has calls.
  services.Configure(settings.Validated());
  Start();
  driver.Step();
  services.ads().CreateBanner(kBannerUnit, engine::BannerPosition::BottomCenter);
  services.ads().LoadInterstitial(kInterstitialUnit);
  // What the game forwards from a revenue callback: the ad info's unit id.
  services.analytics().LogEvent("ad_impression",
                                {AnalyticsParameter::String("ad_unit_name", kInterstitialUnit)});
  // The key sits inside a longer text, so comparing whole values would miss it; only that part may
  // be replaced.
  services.attribution().SendEvent("note",
                                   {{"key", "prefix " + holdline::testing::FakeSdkKey() + " suffix"}});
  services.ads().CreateBanner("0123", engine::BannerPosition::TopLeft);  // malformed: logged

  // Read while the services are still running, so the lines must have reached the file by now
  // without a shutdown.
  const std::string text = ReadAll(file);
  // Gathers the file, the call log in memory and the engine's log into one text, so a single
  // search covers all three.
  std::string all = text;
  for (const auto& l : services.log().Lines()) all += l + "\n";
  for (const auto& l : log.Lines()) all += l.text + "\n";
  for (const std::string& secret : {holdline::testing::FakeSdkKey(), kBannerUnit, kInterstitialUnit}) {
    EXPECT_EQ(all.find(secret), std::string::npos) << secret;
  }
  // The labels must be there in place of the secrets: a log that simply left the arguments out
  // would pass the search above.
  EXPECT_NE(text.find(R"("call":"SetSdkKey","args":{"key":"<sdk key>"})"), std::string::npos);
  EXPECT_NE(text.find(R"({"name":"ad_unit_name","value":"<interstitial ad unit>"})"), std::string::npos);
  EXPECT_NE(text.find(R"("values":{"key":"prefix <sdk key> suffix"})"), std::string::npos);
  EXPECT_TRUE(log.Has("Ads: CreateBanner with an ad-unit id that is not 16 lowercase hex digits is ignored"));

  // One JSON object per line, one line per call.
  std::istringstream lines(text);
  std::string line;
  std::size_t count = 0;
  while (std::getline(lines, line)) {
    // Text that is not valid JSON throws here and fails the test, so a record broken over two
    // lines cannot slip through.
    const auto j = nlohmann::json::parse(line);
    EXPECT_TRUE(j.contains("frame") && j.contains("service") && j.contains("call") && j.contains("args"));
    ++count;
  }
  EXPECT_EQ(count, services.log().calls().size());
}

}  // namespace
