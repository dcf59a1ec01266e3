// Frames of the real game, rendered offscreen at phone size: the home screen's layout, a run of
// the first level (the bus on its track, a zone, a stop, the end screen) and the other themes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "content/scenes/level_root.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/bus.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/pay_zone.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/bus_drop.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/passenger_base.hpp"
#include "game/passengers/pessenger_sponer.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/look/game_frame_fixture.hpp"

namespace {

using namespace engine;
using holdline::testing::Near;
namespace lt = content::look_tuning;

// The game scene is drawn in about a hundred draw calls or fewer.
constexpr int kDrawCallBudget = 100;

const UIManager* Ui() {
  GameObject* o = Find("UIManager");
  return o ? o->GetComponent<UIManager>() : nullptr;
}

Transform* BusTransform() {
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  return refs && refs->mainBus ? &refs->mainBus->transform() : nullptr;
}

bool PanelShown(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// Whether a world point lies inside the trigger box of this object (footprint only).
bool InsideBox(const GameObject& o, const Vec3& world) {
  const auto* box = o.GetComponent<BoxCollider>();
  if (!box) return false;
  const Vec3 local = o.transform().InverseTransformPoint(world);
  return std::abs(local.x) < box->size.x * 0.5f && std::abs(local.z) < box->size.z * 0.5f;
}

template <class T>
std::vector<T*> InActiveLevel() {
  std::vector<T*> out;
  if (const content::LevelRoot* root = content::LevelRoot::active.Get())
    root->gameObject().GetComponentsInChildren<T>(out);
  return out;
}

// How many pixels of a screen rectangle are close to a colour.
int CountNear(const PixelImage& image, const Rect& r, Color c, int tolerance = 40) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>((r.y + r.height)); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>((r.x + r.width)); ++x)
      if (Near(image, x, y, c, tolerance)) ++n;
  return n;
}

// Whether some pixel within `radius` of a point looks like the bus's yellow paint (lit or not).
bool BusPaintNear(const PixelImage& image, Vec2 at, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
      const int r = image.Channel(x, y, 0), g = image.Channel(x, y, 1), b = image.Channel(x, y, 2);
      if (r > 170 && g > 110 && b < 110 && r > g) return true;
    }
  return false;
}

class GameFramesTest : public holdline::testing::GameFrameTest {
 protected:
  double dropSeen = -1.0;  // game time the first drop at a station was seen
  bool GameplayFor(float seconds) {
    double since = -1.0;
    return PlayUntil(
        [&] {
          const UIManager* ui = Ui();
          if (!ui || !PanelShown(ui->gamplayPanel)) return false;
          if (since < 0.0) since = engine.time().time;
          return engine.time().time - since >= seconds;
        },
        40.0f);
  }
  // Every landing spot at the end shows well inside the screen, where the riders land.
  static void ExpectLandingInView() {
    for (PessengerSponer* s : InActiveLevel<PessengerSponer>()) {
      if (s->isStartPoint) continue;
      for (const auto& spot : s->SpawnPosition) {
        ASSERT_TRUE(spot);
        const Vec2 p = OnScreen(spot->position());
        EXPECT_TRUE(p.x > kWidth * 0.05f && p.x < kWidth * 0.95f && p.y > kHeight * 0.1f && p.y < kHeight * 0.9f)
            << spot->gameObject().name() << " shows at " << p.x << ", " << p.y;
      }
    }
  }
};

TEST_F(GameFramesTest, TheHomeScreenShowsTheTapButtonAndTheCoinsWhereTheLayoutPutsThem) {
  StartGame();
  // The splash, its bar part filled.
  driver.StepSeconds(1.0f);
  {
    const PixelImage splash = Render("splash");
    EXPECT_TRUE(Near(splash, 4, 4, lt::kSplashBackground, 10)) << std::hex << splash.At(4, 4);
    const float scale = static_cast<float>(kWidth) / 1080.0f;
    const int barY = static_cast<int>(kHeight * 0.5f + lt::kSplashBarAt.y * scale);
    const int barLeft =
        static_cast<int>(kWidth * 0.5f + (lt::kSplashBarAt.x - lt::kSplashBarSize.x * 0.4f) * scale);
    const int barRight =
        static_cast<int>(kWidth * 0.5f + (lt::kSplashBarAt.x + lt::kSplashBarSize.x * 0.4f) * scale);
    EXPECT_TRUE(Near(splash, barLeft, barY, lt::kTitleText, 30)) << "filled from the left";
    EXPECT_FALSE(Near(splash, barRight, barY, lt::kTitleText, 30)) << "not full yet";
  }
  // The riders jumping into their cars behind the home screen.
  ASSERT_TRUE(PlayUntil([] { return Ui() != nullptr; }, 10.0f, false));
  driver.StepSeconds(0.8f);
  Render("boarding");
  EXPECT_LE(renderer.stats().drawCalls, kDrawCallBudget);
  ASSERT_TRUE(PlayUntil(
      [] {
        const UIManager* ui = Ui();
        return ui && ui->tapButton && ui->tapButton->interactable();
      },
      10.0f, false));
  driver.StepSeconds(0.6f);  // the hint's pulse settles near its rest size
  const PixelImage image = Render("home");
  const UIManager* ui = Ui();
  ASSERT_TRUE(ui && PanelShown(ui->homePanel));

  // The button: its colour around its caption, inside the rectangle the layout gives it, none
  // just outside it.
  const Rect button = ui->tapButton->GetComponent<RectTransform>()->ScreenRect();
  const float scale = static_cast<float>(kWidth) / lt::kCanvasWidth;
  const Vec2 spot = lt::kTapButtonAt.anchor * Vec2{kWidth, kHeight} + lt::kTapButtonAt.at * scale;
  EXPECT_NEAR(button.center().x, spot.x, 2.0f);
  EXPECT_NEAR(button.center().y, spot.y, 2.0f);
  // (Sampled in the band below the caption, clear of the rounded corners.)
  const int insideLeft = static_cast<int>(button.x) + 16, lowY = static_cast<int>(button.y) + 14;
  EXPECT_TRUE(Near(image, insideLeft, lowY, lt::kPlayButton)) << std::hex << image.At(insideLeft, lowY);
  EXPECT_FALSE(Near(image, static_cast<int>(button.x) - 8, lowY, lt::kPlayButton));
  // Its caption's glyphs: white pixels inside the button.
  EXPECT_GT(CountNear(image, button, lt::kText, 30), 300);

  // The coins: the gold coin of the pill top right and the balance's glyphs beside it.
  Text* coins = nullptr;
  for (Text* t : [&] {
         std::vector<Text*> all;
         ui->homePanel->GetComponentsInChildren<Text>(all);
         return all;
       }())
    if (t->name() == "HomeCoins") coins = t;
  ASSERT_TRUE(coins);
  const Rect label = coins->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(label.center().x, kWidth * 0.6f);
  EXPECT_GT(label.center().y, kHeight * 0.85f);
  EXPECT_GT(CountNear(image, label, lt::kText, 30), 20) << "no glyphs of the balance";
  const Vec2 coin{label.x - lt::kCoinIconSize * scale * 0.5f - 12.0f * scale, label.center().y};
  EXPECT_TRUE(Near(image, static_cast<int>(coin.x), static_cast<int>(coin.y), lt::kCoin, 50))
      << std::hex << image.At(static_cast<int>(coin.x), static_cast<int>(coin.y));
  EXPECT_LE(renderer.stats().drawCalls, kDrawCallBudget);
}

// Phones narrower than the reference and tablets wider: every element of the home screen and of
// the HUD lies inside the frame, the coins' pill with its coin drawn where it is.
TEST_F(GameFramesTest, TheHomeScreenAndTheHudStayInsideNarrowAndWideScreens) {
  struct Screen {
    int width, height;
  };
  const Screen screens[] = {{390, 844}, {360, 800}, {360, 840}, {768, 1024}};
  const auto expectInside = [&](const Ref<GameObject>& panel, const char* coinsName, const std::string& shot) {
    ASSERT_TRUE(PanelShown(panel)) << shot;
    const PixelImage image = Render(shot);
    std::vector<Graphic*> graphics;
    panel->GetComponentsInChildren<Graphic>(graphics);
    ASSERT_FALSE(graphics.empty());
    const Rect frame{-1.0f, -1.0f, static_cast<float>(width) + 2.0f, static_cast<float>(height) + 2.0f};
    const RectTransform* pill = nullptr;
    for (const Graphic* g : graphics) {
      const auto* rect = g->GetComponent<RectTransform>();
      ASSERT_TRUE(rect) << g->gameObject().name();
      const Rect r = rect->ScreenRect();
      EXPECT_TRUE(r.x >= frame.x && r.y >= frame.y && r.x + r.width <= frame.x + frame.width &&
                  r.y + r.height <= frame.y + frame.height)
          << shot << ": " << g->gameObject().name() << " at " << r.x << ", " << r.y << " size " << r.width
          << " x " << r.height;
      if (g->gameObject().name() == std::string(coinsName) + "Pill") pill = rect;
    }
    ASSERT_TRUE(pill) << shot;
    const Rect r = pill->ScreenRect();
    EXPECT_GT(r.x + r.width * 0.5f, width * 0.5f) << shot << ": the coins sit on the right";
    EXPECT_GT(r.y, height * 0.8f) << shot << ": the coins sit at the top";
    // The pill's coin face is drawn at its left end, inside the frame.
    const auto* face = Find(std::string(coinsName) + "IconFace");
    ASSERT_TRUE(face);
    const Vec2 c = face->GetComponent<RectTransform>()->ScreenRect().center();
    EXPECT_TRUE(Near(image, static_cast<int>(c.x), static_cast<int>(c.y), lt::kCoin, 50))
        << shot << std::hex << " " << image.At(static_cast<int>(c.x), static_cast<int>(c.y));
  };

  StartGame();
  ASSERT_TRUE(PlayUntil(
      [] {
        const UIManager* ui = Ui();
        return ui && ui->tapButton && ui->tapButton->interactable();
      },
      20.0f, false));
  for (const Screen& sc : screens) {
    ASSERT_TRUE(UseScreen(sc.width, sc.height));
    expectInside(Ui()->homePanel, "HomeCoins",
                 "home_" + std::to_string(sc.width) + "x" + std::to_string(sc.height));
  }
  ASSERT_TRUE(UseScreen(kWidth, kHeight));
  ASSERT_TRUE(GameplayFor(1.0f));
  for (const Screen& sc : screens) {
    ASSERT_TRUE(UseScreen(sc.width, sc.height));
    expectInside(Ui()->gamplayPanel, "HudCoins",
                 "gameplay_" + std::to_string(sc.width) + "x" + std::to_string(sc.height));
  }
}

// The first level played by the autopilot, with frames taken on the way.
TEST_F(GameFramesTest, ARunDrawsTheBusOnItsTrackTheZonesTheStopsAndTheEndInFewDrawCalls) {
  StartGame();
  // Early enough that the deck looked at below is still short of the first bus stop.
  ASSERT_TRUE(GameplayFor(1.0f));

  // The bus, seen from behind, on its track.
  {
    const PixelImage image = Render("gameplay");
    Transform* bus = BusTransform();
    ASSERT_TRUE(bus);
    const Vec2 body = OnScreen(bus->position() + Vec3{0.0f, 1.4f, 0.0f});
    EXPECT_TRUE(BusPaintNear(image, body, 6)) << "at " << body.x << ", " << body.y << std::hex << " "
                                              << image.At(static_cast<int>(body.x), static_cast<int>(body.y));
    const content::LevelRoot* level = content::LevelRoot::active.Get();
    ASSERT_TRUE(level && level->track);
    const SplineComputer& track = *level->track;
    const Spline& curve = track.spline();
    const double ahead = curve.PercentToDistance(track.Project(bus->position())) + 18.0;
    // Beside the dashes down the middle.
    const SplineSample at = curve.EvaluateAtDistance(ahead);
    const Vec2 deck = OnScreen(at.position + at.rotation * Vec3{0.9f, 0.0f, 0.0f});
    // The deck ahead is the track's slate colour, darker and bluer than the grass around it.
    const int r = image.Channel(static_cast<int>(deck.x), static_cast<int>(deck.y), 0);
    const int g = image.Channel(static_cast<int>(deck.x), static_cast<int>(deck.y), 1);
    const int b = image.Channel(static_cast<int>(deck.x), static_cast<int>(deck.y), 2);
    EXPECT_GE(b, g - 10) << r << " " << g << " " << b << " at " << deck.x << ", " << deck.y;
    EXPECT_LT(r + g + b, 520);
    EXPECT_LE(renderer.stats().drawCalls, kDrawCallBudget);
    EXPECT_GT(renderer.stats().instances, 50);
  }

  // On the way, each moment the first time it comes: in a zone, at a stop with passengers
  // walking over, at a drop station letting them off, riders landing at the end, arriving at a
  // pay zone.
  struct Moment {
    const char* name;
    std::function<bool()> now;
    bool shot = false;
  };
  std::vector<Moment> moments{
      {"zone",
       [] {
         const Transform* bus = BusTransform();
         for (ZoneHandler* z : InActiveLevel<ZoneHandler>())
           if (z->zoneType != ZoneType::GroundHurdle && InsideBox(z->gameObject(), bus->position()))
             return true;
         return false;
       }},
      {"stop",
       [] {
         const Transform* bus = BusTransform();
         for (BusStop* s : InActiveLevel<BusStop>()) {
           if (!InsideBox(s->gameObject(), bus->position())) continue;
           for (const auto& p : s->availablePessengers)
             if (p && p->isEnterd) return true;
         }
         return false;
       }},
      {"drop",
       [this] {
         const Transform* bus = BusTransform();
         for (BusDrop* d : InActiveLevel<BusDrop>())
           if (InsideBox(d->gameObject(), bus->position()) && d->havePessenger) {
             // A moment after the first passenger stepped off.
             if (dropSeen < 0.0) dropSeen = engine.time().time;
             return engine.time().time - dropSeen > 0.5;
           }
         return false;
       }},
      {"landing",
       [] {
         for (PessengerSponer* s : InActiveLevel<PessengerSponer>())
           for (const auto& flag : s->flag)
             if (flag && flag->activeSelf()) return true;
         return false;
       }},
      {"pay",
       [] {
         const Transform* bus = BusTransform();
         for (PayZone* p : InActiveLevel<PayZone>())
           if (InsideBox(p->gameObject(), bus->position())) return true;
         return false;
       }},
  };
  // The first level, its end screen, then the second (the first pay zone) until every moment came.
  const auto complete = [] { return Ui() && PanelShown(Ui()->competePanel); };
  const auto allShot = [&] {
    return std::all_of(moments.begin(), moments.end(), [](const Moment& m) { return m.shot; });
  };
  bool endShot = false;
  const double end = engine.time().time + 400.0;
  while (!(endShot && allShot()) && engine.time().time < end) {
    pilot(driver);
    driver.Step();
    if (complete() && !endShot) {
      endShot = true;
      driver.StepSeconds(0.5f);
      const PixelImage image = Render("complete");
      EXPECT_LE(renderer.stats().drawCalls, kDrawCallBudget);
      std::vector<Button*> buttons;
      Ui()->competePanel->GetComponentsInChildren<Button>(buttons);
      ASSERT_FALSE(buttons.empty());
      const Rect next = buttons.front()->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_TRUE(
          Near(image, static_cast<int>(next.x) + 14, static_cast<int>(next.center().y), lt::kNextButton, 50));
      // The coins read the wallet's balance, on the dimmed sky between the banner and the bus.
      const GameObject* coins = Find("CompleteCoins");
      const GameObject* banner = Find("LEVEL COMPLETE!Banner");
      ASSERT_TRUE(coins && banner && CoinsManager::Instance && BusTransform());
      EXPECT_EQ(coins->GetComponent<Text>()->text(), std::to_string(CoinsManager::Instance->Coins()));
      const Rect pill = Find("CompleteCoinsPill")->GetComponent<RectTransform>()->ScreenRect();
      EXPECT_LE(pill.y + pill.height, banner->GetComponent<RectTransform>()->ScreenRect().y + 1.0f);
      EXPECT_GT(pill.y, OnScreen(BusTransform()->position() + Vec3{0.0f, 3.0f, 0.0f}).y)
          << "the coins sit over the bus";
    }
    const Transform* bus = BusTransform();
    if (!bus) continue;  // between scenes
    for (Moment& m : moments) {
      if (m.shot || !m.now()) continue;
      m.shot = true;
      Render(m.name);
      EXPECT_LE(renderer.stats().drawCalls, kDrawCallBudget) << m.name;
      if (std::string_view(m.name) == "landing") ExpectLandingInView();
    }
  }
  EXPECT_TRUE(endShot) << "the level never ended";
  for (const Moment& m : moments) EXPECT_TRUE(m.shot) << m.name << " never came";
}

// Coasting slowly over a drop throws riders off: they tumble as ragdolls.
TEST_F(GameFramesTest, RidersThrownOffTumbleAsRagdolls) {
  StartGame();
  ASSERT_TRUE(GameplayFor(0.5f));
  const PessengerData* tally = ReferenceManager::instance->pessengerData.Get();
  ASSERT_TRUE(tally);
  const int riders = tally->currentPessenger;
  // The autopilot drives up to a TopDown zone; there it lets go.
  ASSERT_TRUE(PlayUntil(
      [] {
        const Transform* bus = BusTransform();
        for (ZoneHandler* z : InActiveLevel<ZoneHandler>()) {
          const auto* box = z->GetComponent<BoxCollider>();
          if (z->zoneType != ZoneType::TopDown || !box) continue;
          const Vec3 local = z->transform().InverseTransformPoint(bus->position());
          if (std::abs(local.x) < box->size.x * 0.5f && std::abs(local.z) < box->size.z * 0.5f) return true;
        }
        return false;
      },
      120.0f));
  driver.PointerUp();
  ASSERT_TRUE(PlayUntil([&] { return tally->currentPessenger < riders; }, 15.0f, false));
  driver.StepSeconds(0.3f);
  Render("tumble");
  EXPECT_LE(renderer.stats().drawCalls, kDrawCallBudget);
  GameObject* part = FindWithTag("RagDoll");
  ASSERT_TRUE(part);
  EXPECT_TRUE(part->GetComponentInChildren<MeshRenderer>()) << "a part shows its mesh";
}

// A level of each other theme, and one run backwards: sky, decor and markings within the budget.
TEST_F(GameFramesTest, EveryThemeAndABackwardLevelDrawWithinTheBudget) {
  bool started = false;
  for (int level : {1, 2, 3, 8}) {
    SCOPED_TRACE(level);
    Prefs::SetInt("LevelNumber", level);
    if (!started)
      StartGame();
    else
      engine.scenes().LoadScene("GameScene");
    started = true;
    ASSERT_TRUE(GameplayFor(2.0f));
    const PixelImage image = Render("level_" + std::to_string(level + 1));
    EXPECT_LE(renderer.stats().drawCalls, kDrawCallBudget);
    // Near the top, between the HUD pills, the theme's sky.
    const int x = kWidth / 2, y = kHeight - 150;
    EXPECT_GT(image.Channel(x, y, 2), 120) << std::hex << image.At(x, y);
    pilot = content::Autopilot{};
  }
}

}  // namespace
