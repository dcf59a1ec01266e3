// Track sets unlocked so far are switched on from the store whenever the scene starts: their
// objects, the piece they replace switched off, the piece itself, and their junction bridges.
#include "game/convoy/track_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/prefs/prefs.hpp"
#include "engine/spline/junction_switch.hpp"
#include "engine/spline/node.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// Writes "<object> on" and "<object> off" as its object is switched.
class SwitchProbe : public Component {
 public:
  // The journal is held by reference and must outlive the component, which can still write to it
  // when its object is switched off.
  explicit SwitchProbe(holdline::testing::Journal& j) : journal_(j) {}
  void OnEnable() override { journal_.Add(name() + " on"); }
  void OnDisable() override { journal_.Add(name() + " off"); }

 private:
  holdline::testing::Journal& journal_;
};

// Marks where the manager's own creation begins in the journal.
class Marker : public Component {
 public:
  explicit Marker(holdline::testing::Journal& j) : journal_(j) {}
  void OnCreate() override { journal_.Add("manager"); }

 private:
  holdline::testing::Journal& journal_;
};

// entries[e] mirrors manager->trackDatas[e]. Both are rebuilt whenever the scene loads, so
// pointers taken from them before a Load must not be used after it.
class TrackManagerTest : public holdline::testing::EngineTest {
 protected:
  // Objects per entry: how many further objects it has; 0 means an empty Trackdata.
  std::vector<int> entryObjects = {2, 2, 2};
  TrackManager* manager = nullptr;
  struct Entry {
    GameObject* track;
    GameObject* previous;
    std::vector<GameObject*> objects;
    JunctionSwitch* junction;
  };
  std::vector<Entry> entries;

  // The scene is only registered here and is built by Load, so a test can first set entryObjects
  // and the stored count, which the manager acts on as the scene starts.
  void SetUp() override {
    engine.scenes().Register("Level", [this] { Build(); });
  }
  void Load() { engine.scenes().LoadSceneNow("Level"); }

  // The journal from the manager's creation on.
  std::vector<std::string> Switches() const {
    // Lines up to and including the marker come from building the scene and are dropped; without a
    // marker the result is empty. To watch later switches only, a test resets the journal to the
    // single line "manager".
    const auto& lines = journal.lines;
    auto from = std::find(lines.begin(), lines.end(), "manager");
    return from == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(from + 1, lines.end());
  }
  static bool AllBridges(const JunctionSwitch& j, bool active) {
    for (const auto& b : j.bridges)
      if (b.active != active) return false;
    return true;
  }
  void ExpectUntouched(std::size_t e) const {
    EXPECT_FALSE(entries[e].track->activeSelf());
    EXPECT_TRUE(entries[e].previous->activeSelf());
    for (auto* o : entries[e].objects) EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(AllBridges(*entries[e].junction, false));
  }
  void ExpectUnlocked(std::size_t e) const {
    EXPECT_TRUE(entries[e].track->activeSelf());
    // The replaced piece goes off only if the entry has objects; with an empty Trackdata it must
    // stay on.
    EXPECT_EQ(entries[e].previous->activeSelf(), entries[e].objects.empty());
    for (auto* o : entries[e].objects) EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(AllBridges(*entries[e].junction, true));
  }

 private:
  GameObject* Probed(const std::string& name, bool active) {
    GameObject* o = Make(name);
    o->AddComponent<SwitchProbe>(journal);
    o->SetActive(active);
    return o;
  }
  void Build() {
    // The build function runs again for each load, so what the previous scene left in the journal
    // and in the entry list has to go first.
    journal.lines.clear();
    entries.clear();
    std::vector<TrackData> datas;
    for (std::size_t e = 0; e < entryObjects.size(); ++e) {
      const std::string id = "e" + std::to_string(e);
      // The starting state is that of a locked entry: the new track is off and the piece it
      // replaces is on.
      Entry entry{Probed(id + ".track", false), Probed(id + ".prev", true), {}, nullptr};
      TrackData data;
      data.track = entry.track;
      data.previoudTrack = entry.previous;
      for (int i = 0; i < entryObjects[e]; ++i) {
        entry.objects.push_back(Probed(id + ".data" + std::to_string(i), false));
        data.Trackdata.push_back(entry.objects.back());
      }
      entry.junction = Make(id + ".junction")->AddComponent<JunctionSwitch>();
      // There are two bridges, so that opening just the first would be noticed. Neither sets
      // `active`, and ExpectUntouched relies on that meaning closed.
      entry.junction->bridges = {{.from = 0, .to = 1}, {.from = 1, .to = 0}};
      data.junctions.push_back(entry.junction);
      entries.push_back(entry);
      datas.push_back(data);
    }
    GameObject* holder = Make("Tracks");
    // The marker must be added before the manager, so that its line stands in the journal ahead of
    // any switch the manager makes.
    holder->AddComponent<Marker>(journal);
    manager = holder->AddComponent<TrackManager>();
    // The list is assigned after AddComponent has returned, so a manager that read it during that
    // call would find no entries to unlock.
    manager->trackDatas = datas;
  }
};

TEST_F(TrackManagerTest, NothingIsUnlockedBeforeAnythingIsStored) {
  // The absent case has to come first, because once the 0 is stored the key exists for the rest of
  // the test.
  for (bool storeZero : {false, true}) {
    SCOPED_TRACE(storeZero ? "stored 0" : "absent");
    if (storeZero) Prefs::SetInt("Tracks", 0);
    Load();
    EXPECT_TRUE(log.Has("Enabled Called"));
    EXPECT_TRUE(Switches().empty());
    for (std::size_t e = 0; e < entries.size(); ++e) ExpectUntouched(e);
  }
}

TEST_F(TrackManagerTest, TheStoredCountUnlocksThatManyEntriesInOrder) {
  Prefs::SetInt("Tracks", 2);
  Load();
  // On load, each entry switches its first object on, then the replaced piece off, then its other
  // objects on, and its track last. One entry is finished before the next begins.
  const std::vector<std::string> expected = {
      "e0.data0 on", "e0.prev off", "e0.data1 on", "e0.track on",
      "e1.data0 on", "e1.prev off", "e1.data1 on", "e1.track on",
  };
  EXPECT_EQ(Switches(), expected);
  ExpectUnlocked(0);
  ExpectUnlocked(1);
  ExpectUntouched(2);
}

TEST_F(TrackManagerTest, ACountBeyondTheListUnlocksOnlyTheEntriesThatExist) {
  Prefs::SetInt("Tracks", 7);
  Load();
  for (std::size_t e = 0; e < entries.size(); ++e) ExpectUnlocked(e);
  // Loading stops at the three entries there are, but does not trim the stored 7.
  EXPECT_EQ(Prefs::GetInt("Tracks"), 7);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// A stored count at the top of an int must not overflow when the next entry is unlocked.
TEST_F(TrackManagerTest, AHugeStoredCountIsCappedAndUnlockingDoesNotOverflow) {
  Prefs::SetInt("Tracks", 2147483647);
  Load();
  for (std::size_t e = 0; e < entries.size(); ++e) ExpectUnlocked(e);
  manager->EnableTrack();
  // The count is capped to 100000 when the manager reads it, and the unlock stores 100000 + 1.
  // Adding one to the uncapped value would exceed the range of an int.
  EXPECT_EQ(Prefs::GetInt("Tracks"), 100001);
  EXPECT_TRUE(log.Has("Prefs: stored \"Tracks\" is 2147483647, which the game cannot use; using 100000 instead"));
}

TEST_F(TrackManagerTest, AnEntryWithoutObjectsOpensItsTrackAndBridgesButKeepsThePieceItReplaces) {
  entryObjects = {0};
  Prefs::SetInt("Tracks", 1);
  Load();
  // With no objects, the track is the only probed thing that is switched, so no "e0.prev off" may
  // appear.
  EXPECT_EQ(Switches(), std::vector<std::string>{"e0.track on"});
  EXPECT_TRUE(entries[0].previous->activeSelf());
  ExpectUnlocked(0);
}

TEST_F(TrackManagerTest, EnablingUnlocksTheNextEntryTrackFirstAndEveryLoadReappliesIt) {
  Prefs::SetInt("Tracks", 1);
  Load();
  journal.lines = {"manager"};
  log.Clear();
  // The count stored so far is also the index of the next entry: with 1 stored, entry 1 is
  // unlocked and 2 is written back.
  manager->EnableTrack();
  EXPECT_TRUE(log.Has("Enabled Called"));
  EXPECT_EQ(Prefs::GetInt("Tracks"), 2);
  // Here the track comes first, whereas on load it comes last; the other three keep their order.
  const std::vector<std::string> expected = {"e1.track on", "e1.data0 on", "e1.prev off", "e1.data1 on"};
  EXPECT_EQ(Switches(), expected);
  ExpectUntouched(2);

  // This builds new objects in their locked state, so what is unlocked afterwards comes from the
  // stored count and not from the earlier scene.
  Load();
  ExpectUnlocked(0);
  ExpectUnlocked(1);
  ExpectUntouched(2);
}

TEST_F(TrackManagerTest, EnablingPastTheLastEntryStoresTheCountAndSwitchesNothing) {
  // With 3 stored the next index is 3, one past the last entry. The count still rises to 4, though
  // nothing can be switched.
  Prefs::SetInt("Tracks", 3);
  Load();
  journal.lines = {"manager"};
  manager->EnableTrack();
  EXPECT_EQ(Prefs::GetInt("Tracks"), 4);
  EXPECT_TRUE(Switches().empty());
  EXPECT_TRUE(log.HasFragment("no track entry 3"));
}

TEST_F(TrackManagerTest, TrackDataIsStoredUnderTheGivenName) {
  // No entries are needed; the scene is loaded just to get a manager. A name with nothing stored
  // reads as 0, and writing "Other" must leave "Tracks" alone.
  entryObjects = {};
  Load();
  EXPECT_EQ(manager->GetTrackData("Other"), 0);
  manager->SetTrackData("Other", 5);
  EXPECT_EQ(manager->GetTrackData("Other"), 5);
  EXPECT_EQ(Prefs::GetInt("Other"), 5);
  EXPECT_EQ(Prefs::GetInt("Tracks"), 0);
}

// An opened bridge takes the bus onto the unlocked branch; a closed one lets it run on.
TEST(TrackUnlockCrossing, TheBusTakesTheBranchOnlyOnceItsTrackIsUnlocked) {
  // Each pass has its own engine, so the second starts with a new track. The log capture is
  // declared before the engine and is therefore destroyed after it.
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    LogCapture log;
    Engine engine;
    HeadlessDriver driver(engine);
    Prefs::SetInt("Tracks", stored);
    engine.BeginBuild();
    auto* main = GameObject::Create("Main")->AddComponent<SplineComputer>();
    main->SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    GameObject* branchObject = GameObject::Create("Branch");
    auto* branch = branchObject->AddComponent<SplineComputer>();
    branch->SetPoints({{0, 0, 10}, {10, 0, 20}, {20, 0, 30}});
    branchObject->SetActive(false);
    GameObject* junctionObject = GameObject::Create("Junction");
    auto* node = junctionObject->AddComponent<Node>();
    auto* junction = junctionObject->AddComponent<JunctionSwitch>();
    // The bridge leads from connection 0 to connection 1, so the main line has to be connected to
    // the node first and the branch second.
    junction->bridges = {{.from = 0, .to = 1}};
    auto* follower = GameObject::Create("Bus")->AddComponent<SplineFollower>();
    follower->SetSpline(main);
    // One second at this speed covers 20 units, enough to pass the junction at 10.
    follower->followSpeed = 20.0f;
    auto* manager = GameObject::Create("Tracks")->AddComponent<TrackManager>();
    TrackData data;
    // The entry has no objects and no piece to replace: the branch being switched on and the
    // bridge being opened are all that tells the two passes apart.
    data.track = branchObject;
    data.junctions.push_back(junction);
    manager->trackDatas.push_back(data);
    engine.EndBuild();
    ASSERT_TRUE(node->AddConnection(main, 1));
    ASSERT_TRUE(node->AddConnection(branch, 0));

    driver.StepSeconds(1.0f);
    EXPECT_EQ(branchObject->activeSelf(), stored == 1);
    EXPECT_EQ(follower->spline(), stored == 1 ? branch : main);
  }
}

}  // namespace
