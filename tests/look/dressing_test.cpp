// The dressing of the game scene, checked without drawing: what each object the player must read
// carries, the meshes registered once across reloads, and the components that move the look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/game_scenes.hpp"
#include "content/level_library.hpp"
#include "content/look/figure.hpp"
#include "content/look/mesh_ids.hpp"
#include "content/look/meshes.hpp"
#include "content/look/popup_show.hpp"
#include "content/look/vehicle_look.hpp"
#include "content/look/visual.hpp"
#include "content/scenes/level_root.hpp"
#include "content/templates/templates.hpp"
#include "content/tuning/look_tuning.hpp"
#include "game/passengers/hurdle.hpp"
#include "game/passengers/zone_rules.hpp"
#include "engine/anim/animator.hpp"
#include "engine/fx/text_label.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/mesh_library.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_world.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/economy/pay_zone.hpp"
#include "game/flow/level_data.hpp"
#include "game/flow/level_manager.hpp"
#include "game/passengers/bus_drop.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/passenger.hpp"
#include "game/passengers/pessenger_sponer.hpp"
#include "game/passengers/zone_handler.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using namespace engine;
namespace look = content::look;
namespace lt = content::look_tuning;

template <class T>
std::vector<T*> All(const GameObject& root) {
  std::vector<T*> out;
  root.GetComponentsInChildren<T>(out, true);
  return out;
}

// The renderers directly on an object or its children, named by their object.
std::vector<MeshRenderer*> RenderersUnder(const GameObject& o, std::string_view childName = {}) {
  std::vector<MeshRenderer*> out;
  for (MeshRenderer* r : All<MeshRenderer>(o))
    if (childName.empty() || r->name() == childName) out.push_back(r);
  return out;
}

class GameSceneLookTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library.LoadEmbedded()) << library.error();
    content::RegisterGameScenes(engine.scenes(), library);
    engine.scenes().LoadSceneNow("GameScene");
    driver.Step();
  }
  // Every level's root, switched on or not, from the level table.
  static std::vector<content::LevelRoot*> AllLevelRoots() {
    std::vector<content::LevelRoot*> out;
    GameObject* manager = Find("LevelManager");
    if (!manager) return out;
    for (const LevelInfo& row : manager->GetComponent<LevelManager>()->levels)
      if (row.levelData) out.push_back(row.levelData->GetComponent<content::LevelRoot>());
    return out;
  }
  content::LevelLibrary library;
};

TEST_F(GameSceneLookTest, EveryLevelObjectThePlayerMustReadIsDressed) {
  ASSERT_EQ(static_cast<int>(AllLevelRoots().size()), library.count());
  MeshLibrary& meshes = *MeshLibrary::Current();
  for (int index = 0; index < library.count(); ++index) {
    // Each level is dressed when it is played.
    Prefs::SetInt("LevelNumber", index);
    engine.scenes().LoadSceneNow("GameScene");
    driver.Step();
    content::LevelRoot* root = content::LevelRoot::active.Get();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->index, index);
    SCOPED_TRACE(root->name());
    const GameObject& level = root->gameObject();
    for (SplineComputer* track : All<SplineComputer>(level)) {
      auto* ribbon = track->GetComponent<MeshRenderer>();
      ASSERT_TRUE(ribbon) << track->name();
      const MeshData* mesh = meshes.Find(ribbon->mesh());
      ASSERT_TRUE(mesh && !mesh->empty()) << ribbon->mesh();
    }
    // Stops and drops: the outlines the game switches carry the green and the white frame, and
    // the sign over a waiting station an arrow.
    std::vector<BusStopBase*> stations;
    for (BusStop* s : All<BusStop>(level)) stations.push_back(s);
    for (BusDrop* d : All<BusDrop>(level)) stations.push_back(d);
    for (BusStopBase* s : stations) {
      SCOPED_TRACE(s->name());
      ASSERT_TRUE(s->greenOutline && s->whiteOutline && s->indicationSign);
      auto* green = s->greenOutline->GetComponent<MeshRenderer>();
      auto* white = s->whiteOutline->GetComponent<MeshRenderer>();
      ASSERT_TRUE(green && white);
      EXPECT_EQ(green->mesh(), look::mesh::kOutline);
      EXPECT_EQ(green->color(), lt::kOutlineGreen);
      EXPECT_EQ(white->color(), lt::kOutlineWhite);
      EXPECT_EQ(RenderersUnder(*s->indicationSign, "Arrow").size(), 1u);
      EXPECT_EQ(RenderersUnder(s->gameObject(), "StationSign").size(), 1u);
    }
    // Zones: strips along their length and, for the speed zones, a board either side.
    // Hurdles: a post beside the track and the striped beam on the arm that sweeps.
    for (Hurdle* h : All<Hurdle>(level)) {
      SCOPED_TRACE(h->name());
      EXPECT_EQ(RenderersUnder(h->gameObject(), "HurdlePost").size(), 1u);
      EXPECT_EQ(RenderersUnder(h->gameObject(), "HurdleMesh").size(), 1u);
    }
    for (ZoneHandler* z : All<ZoneHandler>(level)) {
      SCOPED_TRACE(z->name());
      if (z->groundHurdle) continue;  // a hurdle's beam
      const std::vector<MeshRenderer*> strip = RenderersUnder(z->gameObject(), "ZoneStrip");
      ASSERT_EQ(strip.size(), 1u);
      const MeshData* marking = meshes.Find(strip.front()->mesh());
      ASSERT_TRUE(marking && !marking->empty());
      {
        const std::vector<MeshRenderer*> boards = RenderersUnder(z->gameObject(), "ZoneBoard");
        EXPECT_EQ(boards.size(), 2u);
        // Each board says what to do and the limit, from the zone's own rule, on the road too.
        const zone_rules::Rule rule = zone_rules::RuleOf(z->zoneType);
        const std::string word = rule.punishesSlow ? "FAST" : "SLOW";
        const std::string limit = (rule.punishesSlow ? "MIN " : "MAX ") + std::to_string(static_cast<int>(rule.limit));
        for (MeshRenderer* board : boards) {
          const Transform* w = board->transform().Find("BoardWord");
          const Transform* l = board->transform().Find("BoardLimit");
          ASSERT_TRUE(w && l);
          EXPECT_EQ(w->gameObject().GetComponent<TextLabel>()->text(), word);
          EXPECT_EQ(l->gameObject().GetComponent<TextLabel>()->text(), limit);
          EXPECT_EQ(board->material(), "Unlit") << "the rule's colour must not change with the theme's light";
        }
        const Transform* road = z->transform().Find("RoadWordAt");
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->GetChild(0)->gameObject().GetComponent<TextLabel>()->text(), word);
      }
    }
    driver.Step();  // the price boards copy their zone's number at the end of a frame
    // Pay zones: the price on a plate that faces the camera, as a number in the price colour beside
    // a coin (the zone's own "12$" text is not drawn), what to do to pay it, and a gate part that
    // is shut while owed.
    for (PayZone* p : All<PayZone>(level)) {
      SCOPED_TRACE(p->name());
      ASSERT_TRUE(p->requiredCashtext && p->CashCanvusdata);
      EXPECT_TRUE(p->requiredCashtext->faceCamera);
      EXPECT_EQ(p->requiredCashtext->color().a, 0.0f);
      EXPECT_EQ(RenderersUnder(*p->CashCanvusdata, "Plate").size(), 1u);
      EXPECT_EQ(RenderersUnder(*p->CashCanvusdata, "PlateCoin").size(), 1u);
      Transform* digits = p->CashCanvusdata->transform().Find("PriceDigits");
      ASSERT_NE(digits, nullptr);
      const auto* shown = digits->gameObject().GetComponent<TextLabel>();
      EXPECT_EQ(shown->color(), lt::kPriceText);
      const std::string owed = p->requiredCashtext->text();
      ASSERT_FALSE(owed.empty());
      EXPECT_EQ(shown->text() + "$", owed);
      // and how it is paid, on the board that goes once the zone is paid off
      Transform* hint = p->CashCanvusdata->transform().Find("PriceHint");
      ASSERT_NE(hint, nullptr);
      EXPECT_EQ(hint->gameObject().GetComponent<TextLabel>()->text(), "STOP TO PAY");
      EXPECT_NE(p->transform().Find("GateShut"), nullptr);
    }
    // The end's flags.
    for (PessengerSponer* s : All<PessengerSponer>(level))
      for (const auto& flag : s->flag) EXPECT_EQ(RenderersUnder(*flag, "FlagMesh").size(), 1u);
  }
}

// A zone or hurdle laid on a level's second track is marked along that track, where the bus
// meets it, not along the level's first track.
TEST_F(GameSceneLookTest, ZonesAreMarkedAlongTheTrackTheyLieOn) {
  int onOtherTracks = 0;
  for (int index = 0; index < library.count(); ++index) {
    Prefs::SetInt("LevelNumber", index);
    engine.scenes().LoadSceneNow("GameScene");
    driver.Step();
    content::LevelRoot* root = content::LevelRoot::active.Get();
    ASSERT_TRUE(root);
    SCOPED_TRACE(root->name());
    for (ZoneHandler* z : All<ZoneHandler>(root->gameObject())) {
      SCOPED_TRACE(z->name());
      if (z->groundHurdle) continue;  // a hurdle's beam, on its arm
      if (z->transform().parent() != &root->transform()) ++onOtherTracks;
      const auto* box = z->GetComponent<BoxCollider>();
      ASSERT_TRUE(box);
      const Vec3 at = z->transform().position();
      const float reach = box->size.z * 0.5f + lt::kTrackWidth;
      const std::vector<MeshRenderer*> strip = RenderersUnder(z->gameObject(), "ZoneStrip");
      ASSERT_EQ(strip.size(), 1u);
      const MeshData* marking = MeshLibrary::Current()->Find(strip.front()->mesh());
      ASSERT_TRUE(marking && !marking->empty());
      float farthest = 0.0f;
      for (const MeshVertex& v : marking->vertices)
        farthest = std::max(farthest, glm::distance(strip.front()->transform().TransformPoint(v.position), at));
      EXPECT_LT(farthest, reach);
      for (MeshRenderer* board : RenderersUnder(z->gameObject(), "ZoneBoard"))
        EXPECT_LT(glm::distance(board->transform().position(), at), reach + lt::kBoardSide);
    }
  }
  EXPECT_GE(onOtherTracks, 4) << "the levels lay zones and hurdles on their shortcuts";
}

// A landing coin pops the price: it swells, then settles back to its size.
TEST_F(GameSceneLookTest, APriceThatPopsComesBackToItsSize) {
  Prefs::SetInt("LevelNumber", 1);  // a level with a pay zone
  engine.scenes().LoadSceneNow("GameScene");
  driver.Step();
  content::LevelRoot* root = content::LevelRoot::active.Get();
  ASSERT_TRUE(root);
  const std::vector<PayZone*> pays = All<PayZone>(root->gameObject());
  ASSERT_FALSE(pays.empty());
  PayZone& zone = *pays.front();
  ASSERT_TRUE(zone.textPopUp && zone.CashCanvusdata);
  Transform& price = zone.CashCanvusdata->transform();
  const Vec3 rest = price.localScale();
  float largest = 0.0f;
  for (int pop = 0; pop < 2; ++pop) {
    zone.textPopUp->Restart("Pop");
    driver.StepUntil(
        [&] {
          largest = std::max(largest, price.localScale().x);
          return !zone.textPopUp->IsPlaying("Pop");
        },
        2.0f);
    EXPECT_NEAR(price.localScale().x, rest.x, 1e-3f) << "after pop " << pop;
  }
  EXPECT_GT(largest, rest.x * 1.1f);
}

// Soft shadows lie under the bus, each car of the train and every standing figure.
TEST_F(GameSceneLookTest, VehiclesAndFiguresCastSoftShadows) {
  GameObject* bus = FindWithTag("Player");
  ASSERT_TRUE(bus);
  // Two along each of the bus, five follower cars, the rear part and six coaster cars.
  EXPECT_EQ(All<BlobShadow>(*bus).size(), 26u);
  for (const Template& figure : {content::templates::WaitingRider(), content::templates::LeavingRider(),
                                 content::templates::StopPassenger(3.0f)}) {
    GameObject* o = figure.Instantiate(vec3::zero, Identity());
    EXPECT_EQ(All<BlobShadow>(*o).size(), 1u) << figure.name();
  }
}

// Where the track runs raised, a car's shadow lies on the deck under it, not on the ground far
// below; the deck it lands on touches nothing.
TEST_F(GameSceneLookTest, ShadowsLieOnTheDeckOfARaisedTrack) {
  Prefs::SetInt("LevelNumber", 2);  // a level that climbs
  engine.scenes().LoadSceneNow("GameScene");
  driver.Step();
  content::LevelRoot* root = content::LevelRoot::active.Get();
  ASSERT_TRUE(root && root->track);
  const Spline& curve = root->track->spline();
  double raisedAt = -1.0;
  for (double d = 0.0; d < curve.length() && raisedAt < 0.0; d += 1.0)
    if (curve.EvaluateAtDistance(d).position.y > 3.0f) raisedAt = d;
  ASSERT_GE(raisedAt, 0.0) << "the level's track climbs";
  double groundAt = -1.0;
  for (double d = 0.0; d < curve.length() && groundAt < 0.0; d += 1.0)
    if (std::abs(curve.EvaluateAtDistance(d).position.y) < 1e-3f) groundAt = d;
  ASSERT_GE(groundAt, 0.0);

  for (const double at : {raisedAt, groundAt}) {
    const SplineSample s = curve.EvaluateAtDistance(at);
    GameObject* car = Make("Car");
    car->transform().SetPositionAndRotation(s.position, s.rotation);
    look::AddCarShadow(car->transform(), lt::kCoasterBody);
    driver.Step();
    for (BlobShadow* shadow : All<BlobShadow>(*car)) {
      BlobShadow::Placement place;
      ASSERT_TRUE(shadow->Place(place)) << "at " << at;
      // On the deck under the blob (the car tilts with a climbing track).
      const float deck = shadow->transform().position().y - lt::kShadowCastHeight;
      EXPECT_NEAR(place.position.y, deck, 0.15f) << "at " << at;
      EXPECT_GT(place.opacity, 0.8f * lt::kCarShadowOpacity);
    }
  }
  for (int layer : {0, lt::kShadowDeckLayer})
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(lt::kShadowDeckLayer, layer));
}

TEST_F(GameSceneLookTest, MeshesAreRegisteredOnceAndReusedByEveryReload) {
  MeshLibrary& meshes = *MeshLibrary::Current();
  std::set<std::string> used;
  for (MeshRenderer* r : RenderWorld::Current()->meshRenderers()) used.insert(r->mesh());
  for (content::LevelRoot* root : AllLevelRoots())
    for (MeshRenderer* r : All<MeshRenderer>(root->gameObject())) used.insert(r->mesh());
  ASSERT_GT(used.size(), 20u);
  for (const std::string& id : used) EXPECT_TRUE(meshes.Find(id) && !meshes.Find(id)->empty()) << id;

  for (int reload = 0; reload < 2; ++reload) {
    engine.scenes().LoadSceneNow("GameScene");
    driver.Step();
  }
  for (const std::string& id : used)
    if (meshes.Contains(id)) {
      EXPECT_LE(meshes.Revision(id), 1u) << id << " was built again";
    }
}

// ---- The pieces that move ----

class FigureLookTest : public holdline::testing::EngineTest {
 protected:
  FigureLookTest() { engine.onRender = [] {}; }  // the bones are posed for drawn frames
  GameObject* Figure() {
    GameObject* root = Make("Figure");
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(look::FigureController());
    look::BuildFigure(*root, look::FigureLook::Boy);
    driver.Step();
    return root;
  }
};

TEST_F(FigureLookTest, TheAnimatorsStatesShowAsPoses) {
  GameObject* figure = Figure();
  auto* pose = figure->GetComponent<look::FigurePose>();
  auto* animator = figure->GetComponent<Animator>();
  Transform* hips = figure->transform().Find("Hips");
  ASSERT_TRUE(pose && hips);
  EXPECT_EQ(pose->current(), look::FigurePoseKind::Stand);
  const float standingHips = hips->localPosition().y;

  struct Case {
    const char* trigger;
    look::FigurePoseKind pose;
  };
  for (const Case c : {Case{"Walk", look::FigurePoseKind::Walk}, Case{"Sit", look::FigurePoseKind::Sit},
                       Case{"Win", look::FigurePoseKind::Win}, Case{"Walk", look::FigurePoseKind::Walk}}) {
    animator->SetTrigger(c.trigger);
    driver.Step(3);
    EXPECT_EQ(pose->current(), c.pose) << c.trigger;
  }
  // Walking swings the legs the opposite ways.
  const Vec3 left = figure->transform().Find("Hips/LeftUpperLeg")->localEulerAngles();
  const Vec3 right = figure->transform().Find("Hips/RightUpperLeg")->localEulerAngles();
  EXPECT_NE(left.x, right.x);
  // Sitting lowers the hips.
  animator->SetTrigger("Sit");
  driver.Step(2);
  EXPECT_LT(hips->localPosition().y, standingHips - 0.2f);
}

TEST_F(FigureLookTest, UndrawnFramesFollowTheAnimatorButLeaveTheBonesUntilAFrameIsDrawn) {
  GameObject* figure = Figure();
  auto* pose = figure->GetComponent<look::FigurePose>();
  Transform* hips = figure->transform().Find("Hips");
  ASSERT_TRUE(pose && hips);
  const float standingHips = hips->localPosition().y;
  auto draw = std::move(engine.onRender);
  engine.onRender = nullptr;
  figure->GetComponent<Animator>()->SetTrigger("Sit");
  driver.Step(3);
  EXPECT_EQ(pose->current(), look::FigurePoseKind::Sit);
  EXPECT_EQ(hips->localPosition().y, standingHips) << "no frame was drawn";
  engine.onRender = std::move(draw);
  driver.Step();
  EXPECT_LT(hips->localPosition().y, standingHips - 0.2f);
}

TEST_F(FigureLookTest, AWalkTriggerFiredEveryFrameDoesNotPullASeatedFigureBackToWalking) {
  GameObject* figure = Figure();
  auto* animator = figure->GetComponent<Animator>();
  for (int i = 0; i < 5; ++i) {
    animator->SetTrigger("Walk");  // a walking passenger re-aims every frame
    driver.Step();
  }
  animator->SetTrigger("Sit");
  driver.Step(5);
  EXPECT_TRUE(animator->IsInState("Sit"));
  EXPECT_EQ(figure->GetComponent<look::FigurePose>()->current(), look::FigurePoseKind::Sit);
}

TEST_F(FigureLookTest, AStopPassengerDressesInItsTypesLook) {
  const Template passenger = content::templates::StopPassenger(3.0f);
  for (PassengerType type : {PassengerType::FBI, PassengerType::CowBoy, PassengerType::Boy}) {
    const int n = static_cast<int>(type);
    SCOPED_TRACE(n);
    GameObject* p = passenger.Instantiate(vec3::zero, Identity());
    p->GetComponent<Passenger>()->passengerType = type;
    p->transform().children()[static_cast<std::size_t>(n)]->gameObject().SetActive(true);
    driver.Step();
    auto* pose = p->GetComponentInChildren<look::FigurePose>();
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->parts.torso->color(), lt::kLooks[static_cast<std::size_t>(n)].shirt);
    for (int a = 0; a < 4; ++a)
      EXPECT_EQ(pose->parts.accessories[static_cast<std::size_t>(a)]->activeSelf(), a == n) << a;
  }
}

TEST_F(FigureLookTest, AThrownRiderTumblesAsARagdollWithItsPartsOnIt) {
  GameObject* doll = content::templates::TumblingRider().Instantiate({0.0f, 3.0f, 0.0f}, Identity());
  driver.Step();
  Transform* head = doll->transform().Find("Head");
  ASSERT_TRUE(head) << "the parts become direct children of the figure";
  EXPECT_TRUE(head->gameObject().GetComponent<Rigidbody>());
  EXPECT_EQ(head->gameObject().tag(), "RagDoll");
  const float before = head->position().y;
  driver.StepSeconds(0.5f);
  EXPECT_LT(head->position().y, before - 0.3f) << "falls under physics";
  EXPECT_FALSE(RenderersUnder(head->gameObject()).empty()) << "the head's mesh goes with it";
}

class TrainLookTest : public holdline::testing::EngineTest {};

// The cars keep a car's length apart along the track, through a bend and before its start.
TEST_F(TrainLookTest, CarsFollowTheBusAlongTheTrack) {
  GameObject* t = Make("Track");
  auto* track = t->AddComponent<SplineComputer>();
  track->SetPoints({{0, 0, 0}, {0, 0, 30}, {20, 0, 50}, {40, 0, 50}});
  GameObject* bus = Make("Bus");
  auto* follower = bus->AddComponent<SplineFollower>();
  follower->SetSpline(track);
  follower->startPosition = 0.0;
  auto* train = Make("Train")->AddComponent<look::TrainFollower>();
  train->leader = follower;
  train->leaderHalfLength = 3.0f;
  train->gap = 0.5f;
  std::vector<GameObject*> cars;
  for (int i = 0; i < 3; ++i) {
    cars.push_back(Make("Car" + std::to_string(i)));
    train->cars.push_back({&cars.back()->transform(), 2.0f});
  }
  cars[1]->SetActive(false);  // switched-off cars leave no gap
  driver.Step();
  // At the start: straight back from the track's first point.
  EXPECT_NEAR(cars[0]->transform().position().z, -(3.0f + 0.5f + 2.0f), 1e-3f);
  EXPECT_NEAR(cars[2]->transform().position().z, -(5.5f + 2.0f + 0.5f + 2.0f), 1e-3f);

  follower->SetPercent(track->spline().DistanceToPercent(45.0));
  driver.Step();
  const Spline& curve = track->spline();
  const double d0 = 45.0 - 5.5, d2 = d0 - 4.5;
  EXPECT_LT(Distance(cars[0]->transform().position(), curve.EvaluateAtDistance(d0).position), 1e-2f);
  EXPECT_LT(Distance(cars[2]->transform().position(), curve.EvaluateAtDistance(d2).position), 1e-2f);
  // Turned along the track there.
  EXPECT_GT(glm::dot(cars[0]->transform().forward(), curve.EvaluateAtDistance(d0).forward), 0.99f);
}

class PopupLookTest : public holdline::testing::EngineTest {};

TEST_F(PopupLookTest, APopupPopsInAndDriftsUpFromWhereItWasPlaced) {
  GameObject* popup = Make("Popup");
  auto* show = popup->AddComponent<look::PopupShow>();
  show->seconds = 0.8f;
  show->rise = 90.0f;
  popup->transform().SetLocalPosition({100.0f, 200.0f, 0.0f});
  driver.Step();
  EXPECT_LT(popup->transform().localScale().x, 0.9f);
  driver.StepSeconds(0.3f);
  EXPECT_NEAR(popup->transform().localScale().x, 1.0f, 0.1f);
  driver.StepSeconds(0.7f);
  EXPECT_NEAR(popup->transform().localPosition().x, 100.0f, 1e-3f);
  EXPECT_NEAR(popup->transform().localPosition().y, 290.0f, 1e-3f);
  // Shown again somewhere else, it starts over from there.
  popup->SetActive(false);
  popup->transform().SetLocalPosition({-50.0f, 0.0f, 0.0f});
  popup->SetActive(true);
  driver.Step();
  EXPECT_LT(popup->transform().localPosition().y, 20.0f);
}

// A newer reaction near one still showing takes its place; one far off shows beside it.
TEST_F(PopupLookTest, ANewerPopupCloseByReplacesTheOlderOne) {
  GameObject* parent = Make("Popups");
  auto make = [&](Vec3 at) {
    GameObject* popup = Make("Popup", &parent->transform());
    auto* show = popup->AddComponent<look::PopupShow>();
    show->seconds = 0.8f;
    popup->transform().SetLocalPosition(at);
    return popup;
  };
  GameObject* sad = make({0.0f, 0.0f, 0.0f});
  GameObject* far = make({600.0f, 0.0f, 0.0f});
  driver.StepSeconds(0.25f);
  GameObject* cheer = make({40.0f, 60.0f, 0.0f});
  driver.StepSeconds(0.2f);
  EXPECT_EQ(sad->transform().localScale().x, 0.0f) << "the older face close by is gone";
  EXPECT_TRUE(sad->GetComponent<look::PopupShow>()->replaced());
  EXPECT_GT(cheer->transform().localScale().x, 0.8f);
  EXPECT_GT(far->transform().localScale().x, 0.8f) << "one far off is left alone";
  // A popup shown again is a fresh one.
  sad->SetActive(false);
  sad->SetActive(true);
  driver.Step();
  EXPECT_FALSE(sad->GetComponent<look::PopupShow>()->replaced());
  EXPECT_GT(sad->transform().localScale().x, 0.0f);
}

class MeshLookTest : public holdline::testing::EngineTest {};

TEST_F(MeshLookTest, RegisteringTheMeshesAgainBuildsNothing) {
  MeshLibrary& library = *MeshLibrary::Current();
  look::RegisterLookMeshes(library);
  for (const char* id : {look::mesh::kBus, look::mesh::kCoaster}) ASSERT_TRUE(library.Contains(id)) << id;
  look::RegisterLookMeshes(library);
  for (const char* id : {look::mesh::kBus, look::mesh::kCoaster}) EXPECT_EQ(library.Revision(id), 1u) << id;
}

}  // namespace
