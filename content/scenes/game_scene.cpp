/*
 * Builds the two scenes object by object: a small splash with a loading bar, and the game scene
 * holding the camera rig, sound, screens, wallet, vehicle and a row for each library level.
 * BuildGameScene works in dependency order, because later parts take pointers to earlier ones: the
 * hubs come first, the screens feed the wallet, upgrades and vehicle, and the bus must exist
 * before the virtual cameras and levels that refer to it. Event bindings between finished
 * components close the build. The synthesised sound clips are the state shared between builds.
 */
#include "content/scenes/game_scene.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "content/look/level_look.hpp"
#include "content/look/theme_look.hpp"
#include "content/scenes/level_root.hpp"
#include "content/scenes/loss_explainer.hpp"
#include "content/scenes/run_events.hpp"
#include "content/scenes/run_reporter.hpp"
#include "content/scenes/home_level_label.hpp"
#include "content/scenes/home_view.hpp"
#include "content/scenes/scene_parts.hpp"
#include "content/scenes/tutorial_prompts.hpp"
#include "content/upgrades.hpp"
#include "content/templates/templates.hpp"
#include "content/tuning/look_tuning.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/nav/nav_area.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_brain.hpp"
#include "engine/render/camera_rig.hpp"
#include "engine/render/virtual_camera.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/bus.hpp"
#include "game/convoy/bus_follower_manager.hpp"
#include "game/convoy/speedometer.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/economy/upgrade_manager.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_data.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/scene_load.hpp"
#include "game/flow/splash_screen.hpp"
#include "game/flow/theme_manager.hpp"
#include "game/passengers/popup_manager.hpp"
#include "game/passengers/seat_reserver.hpp"
#include "game/services/banner.hpp"
#include "game/services/interstitial.hpp"
#include "game/services/sdk_manager.hpp"
#include "game/ui/sound_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/vehicle/bus_behaviour.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace content {

using namespace engine;
namespace tu = tuning;

namespace {

GameObject* Make(const std::string& name, Transform* parent = nullptr) {
  return GameObject::Create(name, parent);
}

// The camera rig's state machine: one state per trigger, entered from any state.
std::shared_ptr<const AnimatorController> CameraRigController() {
  // Each name in kCameraRigStates is used three times, as trigger, state and transition target, so
  // firing the trigger "End" leads to the state "End". A name added to that list needs no other
  // change here, but BuildGameScene also makes a camera for it and asks CameraOffset for its
  // offset.
  AnimatorControllerDesc desc{.name = "CameraRig"};
  for (const char* state : kCameraRigStates) {
    desc.parameters.push_back(AnimatorParameter::Trigger(state));
    desc.states.push_back(AnimatorStateDesc{.name = state});
    // No source state is set, and that is what lets the transition start from any state; its one
    // condition is the trigger of the same name.
    desc.transitions.push_back(AnimatorTransition{.to = state, .conditions = {AnimatorCondition::If(state)}});
  }
  // Must be one of kCameraRigStates, and the same name as the CameraRig's initialState, so the
  // animator and the rig start out agreeing.
  desc.defaultState = "Main";
  return AnimatorController::Create(std::move(desc));
}

// Plain pointers handed from BuildHubs to the rest of the build; both are set by the time
// BuildHubs returns.
struct Hubs {
  ReferenceManager* refs = nullptr;
  EventManager* events = nullptr;
};

// Makes the controller, event and reference objects. The GameController is not returned because
// nothing else in the build needs a pointer to it, while the reference manager goes on to receive
// the camera animator and is passed to BuildVehicle.
Hubs BuildHubs() {
  GameObject* hub = Make("GameController");
  hub->AddComponent<GameController>();
  Hubs h;
  h.events = Make("EventManager")->AddComponent<EventManager>();
  h.refs = Make("ReferenceManager")->AddComponent<ReferenceManager>();
  h.refs->eventManager = h.events;
  return h;
}

// The member order matters: Clips() fills this by position, and since the four share one type, a
// swapped pair would still compile and play the wrong sound.
struct SoundClips {
  AudioClipPtr music, drop, pick, progression;
};

// The clips never change and synthesising them is much of a scene build: made once per process.
const SoundClips& Clips() {
  // A function-local static: the lambda runs on the first call and later calls return the same
  // clips. The splash does not call this, so the first game scene build pays for the synthesis.
  static const SoundClips clips = [] {
    auto tone = [](const tu::ToneDesc& t) { return AudioClip::Tone(t.name, t.frequency, t.seconds, t.amplitude); };
    return SoundClips{tone(tu::kMusic), tone(tu::kDropSound), tone(tu::kPickSound), tone(tu::kProgressionSound)};
  }();
  return clips;
}

// Gives music and effects a source each, as children of the sound object, then hands over the
// shared clips. A rebuilt scene gets new sources but the same clips.
void BuildSound() {
  GameObject* o = Make("SoundManager");
  auto* sound = o->AddComponent<Olvesta::SoundManager>();
  sound->bgSoundSource = Make("Music", &o->transform())->AddComponent<AudioSource>();
  sound->sFXSoundSource = Make("Effects", &o->transform())->AddComponent<AudioSource>();
  const SoundClips& clips = Clips();
  sound->bgClip = clips.music;
  sound->drop = clips.drop;
  sound->pick = clips.pick;
  sound->progression = clips.progression;
}

// The Interstitial is added first because the SdkManager needs its pointer; the Banner is not
// wired to anything here.
void BuildServices() {
  GameObject* o = Make("Services");
  auto* inter = o->AddComponent<Interstitial>();
  o->AddComponent<Banner>();
  o->AddComponent<SdkManager>()->inter = inter;
}

}  // namespace

// Lays out a title, a line of text and a bar on a canvas, then gives the bar's fill image to the
// SplashScreen along with the scene to load and the minimum time to show.
void BuildSplashScene() {
  namespace lt = look_tuning;
  GameObject* cam = Make("MainCamera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>(
      CameraDesc{.clearFlags = CameraClear::SolidColor, .backgroundColor = lt::kSplashBackground});
  GameObject* canvas = Make("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  // Returns the Image, since the caller needs the fill to drive the loading bar. Like the text
  // below, it ignores raycasts, as the splash has nothing to press.
  auto shape = [&](const char* name, Vec2 at, Vec2 size, const char* sprite, const Color& color) {
    GameObject* o = Make(name, &canvas->transform());
    o->AddComponent<RectTransform>(RectTransformDesc{.anchoredPosition = at, .sizeDelta = size});
    return o->AddComponent<Image>(ImageDesc{.sprite = sprite, .color = color, .raycastTarget = false});
  };
  auto text = [&](const char* name, Vec2 at, Vec2 size, const char* line, int fontSize, const Color& color) {
    GameObject* o = Make(name, &canvas->transform());
    o->AddComponent<RectTransform>(RectTransformDesc{.anchoredPosition = at, .sizeDelta = size});
    o->AddComponent<Text>(TextDesc{.text = line,
                                   .fontSize = fontSize,
                                   .color = color,
                                   .fontStyle = FontStyle::Bold,
                                   .raycastTarget = false,
                                   .shrinkToFit = true});
  };
  // Same text, box and font size as the title, shifted by -10 in y. Change both lines together, or
  // the shadow no longer matches the letters.
  text("TitleShadow", lt::kSplashTitleAt + Vec2{0.0f, -10.0f}, {1000.0f, 200.0f}, "HOLDLINE",
       lt::kTitleFont + 40, lt::kTextShadow);
  text("Title", lt::kSplashTitleAt, {1000.0f, 200.0f}, "HOLDLINE", lt::kTitleFont + 40, lt::kTitleText);
  text("Loading", lt::kSplashBarAt + Vec2{0.0f, 90.0f}, {800.0f, 80.0f}, "Loading...", lt::kSmallFont,
       lt::kText);
  // Vec2{16.0f} adds 16 units to both width and height, so the track is larger than the fill and
  // stays visible as a rim when the bar is full.
  shape("LoadingTrack", lt::kSplashBarAt, lt::kSplashBarSize + Vec2{16.0f}, "rounded", lt::kPill);
  Image* fill = shape("LoadingBar", lt::kSplashBarAt, lt::kSplashBarSize, "rounded", lt::kTitleText);
  auto* splash = Make("Splash")->AddComponent<SplashScreen>();
  // The game scene's build index; it has to change if the scenes are registered in another order.
  splash->sceneToLoad = 1;
  splash->Loading = fill;
  splash->minTimeToComplete = tu::kSplashSeconds;
}

// Each level's LevelRoot keeps a pointer to its layout inside the library rather than a copy,
// which is why the library has to outlive the scene. The sections below can't be reordered freely:
// check which locals each one reads before moving it.
void BuildGameScene(const LevelLibrary& library) {
  const Hubs hubs = BuildHubs();
  ReferenceManager& refs = *hubs.refs;

  // Camera, its brain and the rig of virtual cameras switched by the rig's animator.
  GameObject* cam = Make("MainCamera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<Camera>();
  cam->AddComponent<CameraBrain>();
  GameObject* rigObject = Make("CameraRig");
  auto* rigAnimator = rigObject->AddComponent<Animator>();
  rigAnimator->SetController(CameraRigController());
  // The rig has no cameras yet. They are mapped to the state names further down, once there is a
  // bus to follow.
  auto* rig = rigObject->AddComponent<CameraRig>(CameraRigDesc{.initialState = "Main"});
  refs.CameraRigAnimation = rigAnimator;

  // Walkable ground for bus-stop passengers.
  Make("Ground")->AddComponent<NavArea>()->SetRectangle({-600.0f, -600.0f}, {600.0f, 600.0f}, 0.0f);

  BuildSound();
  BuildServices();

  // The canvas with the popups and the four screens.
  // The whole 1080 x 1920 reference always fits: at least its width across (the HUD's row fits on
  // narrow phones) and its height up (the home screen's stack fits in a wide window); the panels
  // hang their elements from the edges for whatever room is left over.
  GameObject* canvasObject = Make("Canvas");
  canvasObject->AddComponent<Canvas>(CanvasDesc{.expand = true});
  auto* canvasRect = canvasObject->AddComponent<RectTransform>();
  Transform& canvas = canvasObject->transform();
  const Screens screens = BuildScreens(canvas);
  BuildTutorialPrompts(*screens.gameplay);

  GameObject* popupContainer = Make("Popups", &canvas);
  popupContainer->AddComponent<RectTransform>();
  {
    auto* popups = Make("PopupManager")->AddComponent<Olvesta::PopupManager>();
    popups->container = popupContainer;
    popups->canvasRect = canvasRect;
    // The index is cast straight to PopupType, so kPopupTypeNames must list the names in the order
    // of the enum's values; otherwise a type would get another type's template.
    for (std::size_t i = 0; i < kPopupTypeNames.size(); ++i) {
      const auto type = static_cast<PopupType>(i);
      const char* name = kPopupTypeNames[i];
      auto holder = std::make_shared<Olvesta::PopUpDataHolder>();
      holder->poolerName = std::string(name) + " pool";
      holder->popupType = type;
      holder->popupTemplate = templates::Popup(name, tu::kPopupSeconds);
      holder->poolSize = tu::kPopupPool;
      popups->popupPoolers.push_back(holder);
    }
  }

  // The wallet.
  {
    // The container for flying coins sits under the canvas, while the CoinsManager itself is a
    // separate object outside it.
    GameObject* cash = Make("FlyingCoins", &canvas);
    auto* w = Make("CoinsManager")->AddComponent<CoinsManager>();
    w->coinUIText = screens.hudCoins;
    w->coinUITextHome = screens.homeCoins;
    w->coinCompleteTextHome = screens.completeCoins;
    w->animatedCoinTemplate = templates::FlyingCoin();
    w->target = &screens.hudCoinIcon->transform();
    w->canvasRect = canvasRect;
    w->cashContainer = cash->AddComponent<RectTransform>();
    w->mainCam = camera;
    w->CashAnimation = screens.hudCoinPop;
    w->maxCoins = tu::kFlyingCoins;
    w->minAnimDuration = tu::kCoinFlightMin;
    w->maxAnimDuration = tu::kCoinFlightMax;
    w->spread = tu::kCoinSpread;
    w->easeType = Ease::OutQuad;
  }

  // The upgrade panel's component (its buttons are on the home screen).
  {
    // Sits on the upgrade panel's own object rather than on a manager object of its own. The
    // starting values come from tuning.
    auto* up = screens.upgradeRoot->gameObject().AddComponent<UpgradeManager>();
    up->CurrentSpeed = tu::kStartTopSpeed;
    up->CurrentCapicty = tu::kStartCapacity;
    up->CurrentBus = tu::kStartBus;
    up->income = tu::kStartIncome;
    up->BusPrice = tu::kBusPrice;
    up->BusupGradeFactore = tu::kBusPriceStep;
    // Each kUpgrades row holds pointers to UpgradeManager members, so one loop fills the price,
    // step, labels and slot of every upgrade. Row i takes card i, so the cards must be in the
    // table's order and there must be at least as many of them as rows.
    for (std::size_t i = 0; i < kUpgrades.size(); ++i) {
      const UpgradeRow& row = kUpgrades[i];
      const Screens::UpgradeCard& card = screens.upgrades[i];
      up->*row.price = row.seedPrice;
      up->*row.step = row.priceStep;
      up->*row.priceLabel = card.price;
      up->*row.levelLabel = card.level;
      up->*row.slot = card.slot;
      // row.buy is a member function pointer, bound to this manager as the button's click handler.
      card.button->onClick.Add(up, row.buy);
    }
  }

  // The vehicle, its train and its riders.
  const Vehicle vehicle = BuildVehicle(refs, screens);
  BuildLossExplainer(vehicle.bus->transform(), *screens.fail);

  // The rig's virtual cameras follow the bus.
  VirtualCamera* startCam = nullptr;
  VirtualCamera* endCam = nullptr;
  for (const char* state : kCameraRigStates) {
    GameObject* v = Make(std::string("VCam") + state, &rigObject->transform());
    // The chasing ones look a little ahead of the bus, so the track coming up fills the screen;
    // the end camera, in front, looks back at the bus.
    const bool end = std::string_view(state) == "End";
    auto* vc = v->AddComponent<VirtualCamera>(
        VirtualCameraDesc{.follow = &vehicle.bus->transform(),
                          .followOffset = CameraOffset(state),
                          .followSpace = FollowSpace::TargetYaw,
                          .lookAt = end ? &vehicle.bus->transform() : vehicle.bus->cameraFollwer.Get(),
                          .positionDamping = 0.5f});
    // The key must equal the animator's state name; that shared string is what ties a state to its
    // camera.
    rig->Map(state, vc);
    // startCam goes to both the level manager and the HomeView, and endCam to the level manager.
    // Either stays null if its name is missing from kCameraRigStates.
    if (std::string_view(state) == "Main") startCam = vc;
    if (std::string_view(state) == "End") endCam = vc;
  }

  // The themes and the levels.
  auto* themes = Make("ThemeManager")->AddComponent<ThemeManager>();
  look::BuildThemes(*themes);

  // Scene-wide markers for the level manager, separate from the LevelStart and LevelEnd objects
  // that a level may have of its own.
  GameObject* startMarker = Make("StartPoint");
  GameObject* endMarker = Make("EndPoint");
  auto* levels = Make("LevelManager")->AddComponent<LevelManager>();
  levels->splineFollower = vehicle.follower;
  levels->cooster = vehicle.coasterCars;
  levels->pessengerData = vehicle.tally;
  levels->themeManager = themes;
  levels->startPoint = &startMarker->transform();
  levels->endPoint = &endMarker->transform();
  levels->startCam = startCam;
  levels->EndCam = endCam;
  auto* levelLine = Make("HomeLevelLabel")->AddComponent<HomeLevelLabel>();
  levelLine->label = screens.homeLevel;
  levelLine->levels = levels;
  // Filled in library order, the same order in which rows are added to levels->levels below,
  // because HomeLevelLabel looks the name up by the level manager's row number.
  for (int i = 0; i < library.count(); ++i) levelLine->names.push_back(library.at(i).name);
  auto* homeView = Make("HomeView")->AddComponent<HomeView>();
  // The same camera the level manager holds as startCam. HomeView saves its offset before adding
  // the lift, and puts that offset back on play.
  homeView->camera = startCam;
  homeView->lift = look_tuning::kHomeCameraLift;
  for (int i = 0; i < library.count(); ++i) {
    const LevelLayout& layout = library.at(i);
    LevelInfo row;
    // BuildLevel returns the level switched off, so every level can exist in the scene at once.
    // Index 0 becomes the object "Level1" and row 0 of the table.
    row.levelData = BuildLevel(layout, i, vehicle);
    if (i == 0) BuildTutorialArrow(row.levelData->transform(), layout);
    // Dressed when switched on. The level manager runs the tracks of the ninth level on backwards.
    row.levelData->gameObject().AddComponent<look::LevelDresser>()->desc = {
        .theme = layout.theme, .reversed = RunsBackward(i), .seed = i + 1};
    // A layout asking for more cars than kCoasterCars is cut to that number; one asking for fewer
    // keeps its own count.
    row.totallCoster = std::min(layout.cars, tu::kCoasterCars);
    row.themId = layout.theme;
    // Pulled back and up from the level's offsets, so the train behind the bus, and the riders
    // landing beside it at the end, stay in view.
    row.startOffset = layout.startOffset + look_tuning::kChaseCameraLift;
    row.endOffset = layout.endOffset + look_tuning::kEndCameraLift;
    levels->levels.push_back(row);
  }

  // Bindings the components leave to the scene, and the run's event log.
  Bus* bus = vehicle.bus;
  // AddPessenger takes no argument, so the lambda drops the seated rider's transform. It holds the
  // bus as a raw pointer, so the bus must exist whenever a rider is seated.
  vehicle.seats->onSeated.Add([bus](Transform*) { bus->AddPessenger(); });
  vehicle.seats->onSeatFreed.Add(bus, &Bus::DropPessenger);
  EventManager::onCossterDataUpdate.Add(bus, &Bus::UpdateBusCapicity);
  // The needle sweeps from standstill to the top speed, on a dial that grows with the upgrades.
  const Ref<Speedometer> gauge = screens.gauge;
  // Captures the gauge as a Ref and tests it on each call, because the listener sits on a static
  // event rather than on the gauge itself.
  const auto fitDial = [gauge](float topSpeed) {
    // kSpeedometerMax is the floor of the dial: a lower top speed leaves the dial at that value, a
    // higher one becomes the new end of the dial. GaugeBand notices the changed maxSpeed in its
    // Update and lays its marks out again.
    if (gauge) gauge->maxSpeed = std::max(tu::kSpeedometerMax, topSpeed);
  };
  // Applied once by hand for the stored speed, since the event below reports later upgrades;
  // without this call, a dial for a speed bought in an earlier run would not fit until the next
  // purchase.
  fitDial(Dovrane::ExtendedPrefs::CurrentSpeed());
  EventManager::onSpeedUpgarde.Add(fitDial);
  Make("RunReporter")->AddComponent<RunReporter>();
  // Last: it binds what every other object of the scene announces.
  Make("RunEvents")->AddComponent<RunEvents>();
}

}  // namespace content
