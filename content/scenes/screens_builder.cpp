/*
 * Builds the game's screen UI in code and returns the pieces that other code has to reach in a
 * Screens value. The helpers at the top each make an object, give it a RectTransform and then add
 * its picture, text or button, and the larger ones are put together from the smaller. BuildScreens
 * makes the four panels first, since everything else on the canvas hangs from one of them, then
 * fills them and at the end wires a UIManager to the finished panels. Whatever lies behind is
 * created before what lies on it: pill before label, shadow before text. CameraOffset stands
 * apart, a plain lookup from a state's name to an offset.
 */
#include <algorithm>
#include <string>

#include "content/scenes/gauge_band.hpp"
#include "content/scenes/scene_parts.hpp"
#include "content/upgrades.hpp"
#include "content/scenes/sound_toggle.hpp"
#include "content/scenes/unsaved_notice.hpp"
#include "content/tuning/look_tuning.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/speedometer.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/flow/scene_load.hpp"
#include "game/passengers/zone_rules.hpp"
#include "game/ui/ui_manager.hpp"

namespace content {

using namespace engine;
namespace lt = look_tuning;

namespace {

// Anchors at opposite corners with a zero sizeDelta make the panel stretch over its whole parent,
// so its size is never stated and follows the canvas. The spots given to its children are then
// measured from the edges and corners of that full area.
GameObject* PanelObject(const std::string& name, Transform& parent) {
  GameObject* p = GameObject::Create(name, &parent);
  p->AddComponent<RectTransform>(
      RectTransformDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  return p;
}

// Only the pivot, offset and size are set here, so the anchors stay at RectTransformDesc's
// defaults. The pivot matters for parts that turn or hang from one end: the gauge's needle passes
// {0.5, 0} to turn about its foot.
RectTransform* Rect(GameObject& o, Vec2 at, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  return o.AddComponent<RectTransform>(
      RectTransformDesc{.pivot = pivot, .anchoredPosition = at, .sizeDelta = size});
}

// An element hung from a point of its parent (a screen edge or corner for the panels).
RectTransform* Rect(GameObject& o, const lt::UiSpot& spot, Vec2 size) {
  // Both anchors sit on the same point, so the element does not stretch and its sizeDelta is its
  // actual size. PanelObject does the opposite, with spread anchors and no size.
  return o.AddComponent<RectTransform>(RectTransformDesc{
      .anchorMin = spot.anchor, .anchorMax = spot.anchor, .anchoredPosition = spot.at, .sizeDelta = size});
}

// Keeps a label showing the wallet's balance while it is shown, coins landing late included.
class BalanceLabel : public Component {
 public:
  // Assigned after AddComponent has returned. A refresh that runs before then finds no label and
  // leaves shown_ alone, so the balance is still written at the next one.
  Ref<Text> label;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  // Runs every frame while enabled but touches the text only when the balance differs from the
  // last one written. shown_ moves on only once both the wallet and the label are there, so a
  // wallet that appears late is picked up by a later Update.
  void Refresh() {
    const CoinsManager* wallet = CoinsManager::Instance.Get();
    if (!wallet || !label || wallet->Coins() == shown_) return;
    shown_ = wallet->Coins();
    label->SetText(std::to_string(shown_));
  }
  // Starts at -1 so that a balance of 0 still counts as a change and gets written the first time.
  int shown_ = -1;
};

// A shape that shows and never takes the pointer, so holding anywhere on the HUD drives the bus.
Image* Shape(const std::string& name, Transform& parent, Vec2 at, Vec2 size, const char* sprite,
             const Color& color, Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* o = GameObject::Create(name, &parent);
  Rect(*o, at, size, pivot);
  return o->AddComponent<Image>(ImageDesc{.sprite = sprite, .color = color, .raycastTarget = false});
}
// The same shape hung from an anchor point of the parent instead of the default anchors. It takes
// no pivot, so use the overload above for a part that must turn about one end.
Image* Shape(const std::string& name, Transform& parent, const lt::UiSpot& spot, Vec2 size, const char* sprite,
             const Color& color) {
  GameObject* o = GameObject::Create(name, &parent);
  Rect(*o, spot, size);
  return o->AddComponent<Image>(ImageDesc{.sprite = sprite, .color = color, .raycastTarget = false});
}

// Callers name just the fields that differ from these defaults. Designated initialisers must
// follow the order of declaration, so moving a field here breaks calls such as {.fontSize, .color,
// .shadow, .size}.
struct LabelStyle {
  int fontSize = lt::kHudFont;
  Color color = lt::kText;
  bool shadow = false;  // a dark copy just below, for text over the bright world
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Vec2 size{300.0f, 90.0f};
};

// Returns the front text only. The shadow is a separate sibling that gets its text once, here, and
// a later SetText on the result does not reach it. That is why shadows are used in this builder
// for fixed wording such as titles and button captions, and not for numbers that change.
Text* Label(const std::string& name, Transform& parent, const lt::UiSpot& spot, const std::string& text = {},
            const LabelStyle& style = {}) {
  if (style.shadow) {
    GameObject* s = GameObject::Create(name + "Shadow", &parent);
    // The drop grows with the font but is at least 4 units, so small text keeps a visible shadow.
    // Size 100 gives 7 units down; size 40 would give 2.8 and gets 4 instead.
    const Vec2 drop{0.0f, -std::max(4.0f, static_cast<float>(style.fontSize) * 0.07f)};
    Rect(*s, lt::UiSpot{spot.anchor, spot.at + drop}, style.size);
    s->AddComponent<Text>(TextDesc{.text = text,
                                   .fontSize = style.fontSize,
                                   .color = lt::kTextShadow,
                                   .alignment = style.alignment,
                                   .fontStyle = FontStyle::Bold,
                                   .raycastTarget = false,
                                   .shrinkToFit = true});
  }
  GameObject* o = GameObject::Create(name, &parent);
  Rect(*o, spot, style.size);
  return o->AddComponent<Text>(TextDesc{.text = text,
                                        .fontSize = style.fontSize,
                                        .color = style.color,
                                        .alignment = style.alignment,
                                        .fontStyle = FontStyle::Bold,
                                        .raycastTarget = false,
                                   .shrinkToFit = true});
}

// A label centred on a point of its parent.
Text* Label(const std::string& name, Transform& parent, Vec2 at, const std::string& text = {},
            const LabelStyle& style = {}) {
  // Spelling out the middle anchor makes the offset count from the parent's centre, whatever the
  // parent's size. The text and the style pass through unchanged.
  return Label(name, parent, lt::UiSpot{lt::kMiddle, at}, text, style);
}

// Unlike Shape, the Image does not turn raycastTarget off, because a button has to receive the
// pointer. The Image goes on the button's own object, and SoundToggleButton relies on finding it
// there to recolour it.
Button* MakeButton(const std::string& name, Transform& parent, const lt::UiSpot& spot, Vec2 size,
                   const Color& color, bool interactable = true) {
  GameObject* o = GameObject::Create(name, &parent);
  Rect(*o, spot, size);
  o->AddComponent<Image>(ImageDesc{.sprite = "rounded", .color = color});
  return o->AddComponent<Button>(ButtonDesc{.interactable = interactable});
}

// A pop that swells and settles back, and for upgrade slots a shake that wobbles back.
TweenAnimation* Tweens(GameObject& o, bool shake) {
  // With a Yoyo loop each pass runs the other way, so the loop count must be even for the object
  // to end where it began. Pop is one pass out and one back, 2 x 0.08 = 0.16 seconds in all. An
  // odd count would leave it swollen at 1.2.
  std::vector<TweenClip> clips{TweenClip{.id = "Pop",
                                         .kind = TweenClipKind::Scale,
                                         .to = Vec3{1.2f},
                                         .duration = 0.08f,
                                         .loops = 2,
                                         .loopType = LoopType::Yoyo}};
  // Shake makes two swings to one side and back, 4 x 0.05 = 0.2 seconds. It turns the object while
  // Pop scales it, so the two clips work on different properties. Both start without playOnStart
  // and wait to be played by id.
  if (shake)
    clips.push_back(TweenClip{.id = "Shake",
                              .kind = TweenClipKind::LocalRotate,
                              .to = {0.0f, 0.0f, 8.0f},
                              .duration = 0.05f,
                              .loops = 4,
                              .loopType = LoopType::Yoyo});
  return o.AddComponent<TweenAnimation>(std::move(clips));
}

// A gentle endless pulse that says "press me".
void Pulse(GameObject& o) {
  // Starts by itself and loops with no end: half a second up to 1.08 and half a second back, so
  // one full beat takes a second. Text and shapes parented to the object swell with it.
  o.AddComponent<TweenAnimation>(std::vector<TweenClip>{TweenClip{.id = "Pulse",
                                                                  .kind = TweenClipKind::Scale,
                                                                  .to = Vec3{1.08f},
                                                                  .duration = 0.5f,
                                                                  .ease = Ease::InOutSine,
                                                                  .loops = -1,
                                                                  .loopType = LoopType::Yoyo,
                                                                  .playOnStart = true}});
}

// A rounded translucent pill with a coin and a number on it; returns the number's label.
Text* CoinPill(const std::string& name, Transform& parent, const lt::UiSpot& spot,
               RectTransform** icon = nullptr) {
  // The coin is placed from the pill's left edge and the number fills what is left. The icon
  // begins 14 units in, the number's box begins 16 units after the icon ends, and that box stops
  // 10 units short of the right edge. A change to the icon size therefore moves and resizes the
  // number by itself.
  GameObject* pill = GameObject::Create(name + "Pill", &parent);
  Rect(*pill, spot, lt::kCoinPillSize);
  pill->AddComponent<Image>(ImageDesc{.sprite = "rounded", .color = lt::kPill, .raycastTarget = false});
  const float left = -lt::kCoinPillSize.x * 0.5f + lt::kCoinIconSize * 0.5f + 14.0f;
  Image* coin =
      Shape(name + "Icon", pill->transform(), {left, 0.0f}, Vec2{lt::kCoinIconSize}, "circle", lt::kCoinEdge);
  // The face is a child of the coin's rim, not of the pill, so a tween on the rim scales both as
  // one coin.
  Shape(name + "IconFace", coin->transform(), {0.0f, 0.0f}, Vec2{lt::kCoinIconSize * 0.72f}, "circle",
        lt::kCoin);
  // Handed out only when the caller asks for it. The gameplay HUD does, to pop the coin on its
  // own, and the other pills leave the argument at null.
  if (icon) *icon = coin->gameObject().GetComponent<RectTransform>();
  return Label(name, pill->transform(), {lt::kCoinIconSize * 0.5f + 10.0f, 0.0f}, "0",
               {.fontSize = lt::kHudFont,
                .size = {lt::kCoinPillSize.x - lt::kCoinIconSize - 40.0f, lt::kCoinPillSize.y}});
}

// A pill with an icon, "aboard / total" counters and a word under them saying what they count;
// the board object pops as a whole.
void CounterPill(const std::string& name, Transform& parent, const lt::UiSpot& spot, const Color& iconColor,
                 const char* caption, GameObject*& board, Text*& aboard, Text*& total) {
  // The results come back through reference parameters, and all parts are children of the board,
  // so one tween on it moves icon, numbers and caption together.
  board = GameObject::Create(name, &parent);
  Rect(*board, spot, lt::kCounterPillSize);
  board->AddComponent<Image>(ImageDesc{.sprite = "rounded", .color = lt::kPill, .raycastTarget = false});
  const float left = -lt::kCounterPillSize.x * 0.5f + 50.0f;
  // Two shapes make a small figure, a round head over a wide body. The head reaches down to y = -2
  // and the body up to y = -1, so they meet with a one-unit overlap and no gap shows between them.
  Shape(name + "Icon", board->transform(), {left, 16.0f}, {36.0f, 36.0f}, "circle", iconColor);
  Shape(name + "IconBody", board->transform(), {left, -18.0f}, {56.0f, 34.0f}, "rounded", iconColor);
  const float numbers = lt::kCounterNumbersUp, words = lt::kCounterCaptionUp;
  const LabelStyle number{.fontSize = lt::kHudFont, .size = {90.0f, 76.0f}};
  // The number boxes are 90 wide, centred at -8 and 108. The first ends at x = 37, exactly where
  // the slash's 30-wide box begins. Widening the numbers means moving all three.
  aboard = Label(name + "Aboard", board->transform(), {-8.0f, numbers}, "0", number);
  Label(name + "Slash", board->transform(), {52.0f, numbers}, "/",
        {.fontSize = lt::kSmallFont, .size = {30.0f, 76.0f}});
  total = Label(name + "Total", board->transform(), {108.0f, numbers}, "0", number);
  // A little left of the numbers: the longer caption would otherwise touch the pill's edge.
  Label(name + "Caption", board->transform(), {40.0f, words}, caption,
        {.fontSize = lt::kCounterCaptionFont, .color = lt::kCounterCaption, .size = {200.0f, 40.0f}});
}

// A button that reloads the game scene, with its caption.
Button* ReloadButton(const std::string& name, Transform& parent, const char* caption, const Color& color) {
  Button* b = MakeButton(name, parent, lt::kResultButtonAt, lt::kResultButtonSize, color);
  Label(name + "Caption", b->transform(), {0.0f, 0.0f}, caption,
        {.fontSize = lt::kButtonFont, .shadow = true, .size = lt::kResultButtonSize});
  Pulse(b->gameObject());
  // The loader lives on the button's own object, and its scene name is set before the click is
  // connected, so a press always finds it filled in. Both result screens use this one path and
  // differ only in name, caption and colour.
  auto* loader = b->gameObject().AddComponent<SceneLoad>();
  loader->sceneName = "GameScene";
  b->onClick.Add(loader, &SceneLoad::ReloadScene);
  return b;
}

// The shared top of the complete and fail screens: a dimmed world and a banner with the title.
void ResultBanner(GameObject& panel, const char* title, const Color& banner) {
  // An Image with no sprite gives the panel a flat tint over its whole area. It has to be set up
  // before the banner and buttons are added, and it does not take the pointer, so it cannot
  // swallow a press meant for a button.
  panel.AddComponent<Image>(ImageDesc{.color = lt::kPanelDim, .raycastTarget = false});
  Shape(std::string(title) + "Banner", panel.transform(), lt::kResultTitleAt, lt::kResultBannerSize,
        "rounded", banner);
  Label(std::string(title) + "Title", panel.transform(), lt::kResultTitleAt, title,
        {.fontSize = lt::kResultFont, .shadow = true, .size = lt::kResultBannerSize});
}

// A small pill that switches the music or the effects, on its screen's edge.
void SoundToggleButton(const std::string& name, Transform& parent, const lt::UiSpot& spot, SoundChannel channel) {
  Button* b = MakeButton(name, parent, spot, lt::kSoundToggleSize, lt::kSoundOn);
  // The fields are filled right after the component is added because SoundToggle's Start uses
  // them: it connects the tap to the button and then writes the caption and the colour. The
  // caption is empty until then, and the face colour given above is just a starting value.
  auto* toggle = b->gameObject().AddComponent<SoundToggle>();
  toggle->channel = channel;
  toggle->button = b;
  toggle->face = b->gameObject().GetComponent<Image>();
  toggle->onColor = lt::kSoundOn;
  toggle->offColor = lt::kSoundOff;
  toggle->caption = Label(name + "Caption", b->transform(), {0.0f, 0.0f}, {},
                          {.fontSize = lt::kToggleFont, .size = lt::kSoundToggleSize});
}

}  // namespace

// Matches the state name exactly, letter case included. Any other string, the empty one too, falls
// through to the chase camera, so a misspelt state shows up as an ordinary chase view and not as
// an error.
Vec3 CameraOffset(std::string_view state) {
  if (state == "Top") return {0.0f, 40.0f, -5.0f};
  if (state == "Round") return lt::kRoundCamera;
  if (state == "Runner") return lt::kRunnerCamera;
  if (state == "End") return {0.0f, 8.0f, 14.0f};
  return lt::kChaseCamera;
}

Screens BuildScreens(Transform& canvas) {
  Screens s;
  s.home = PanelObject("HomePanel", canvas);
  s.gameplay = PanelObject("GameplayPanel", canvas);
  s.complete = PanelObject("CompletePanel", canvas);
  s.fail = PanelObject("FailPanel", canvas);

  // Home: the title, the tap-to-play button low in the middle (its caption, the hint, shows when
  // it becomes usable), the coins top right and the upgrade cards along the bottom.
  Label(
      "Title", s.home->transform(), lt::kHomeTitleAt, "HOLDLINE",
      {.fontSize = lt::kTitleFont + 30, .color = lt::kTitleText, .shadow = true, .size = {1000.0f, 180.0f}});
  Shape("LevelLinePill", s.home->transform(), lt::kHomeLevelAt, lt::kHomeLevelSize, "rounded", lt::kPill);
  s.homeLevel = Label("LevelLine", s.home->transform(), lt::kHomeLevelAt, {},
                      {.fontSize = lt::kSmallFont, .color = lt::kTitleText, .size = lt::kHomeLevelSize});
  // Under the level line, only while the store keeps nothing between runs.
  {
    GameObject* notice = GameObject::Create("UnsavedNotice", &s.home->transform());
    Rect(*notice, lt::kUnsavedNoticeAt, lt::kUnsavedNoticeSize);
    notice->AddComponent<Image>(
        ImageDesc{.sprite = "rounded", .color = lt::kUnsavedNoticePill, .raycastTarget = false});
    s.unsavedNotice = Label("UnsavedNoticeLine", notice->transform(), {0.0f, 0.0f}, "Progress is not being saved",
                            {.fontSize = lt::kUnsavedNoticeFont, .size = lt::kUnsavedNoticeSize});
    // The component sits on the home panel and not on the notice, so switching the notice off does
    // not switch off the component that holds it.
    s.home->AddComponent<UnsavedNotice>()->notice = notice;
  }
  Shape("SubtitlePill", s.home->transform(), lt::kHomeHintAt, {760.0f, 80.0f}, "rounded", lt::kPill);
  Label("Subtitle", s.home->transform(), lt::kHomeHintAt, "Hold to go - release to stop",
        {.fontSize = lt::kSmallFont, .size = {760.0f, 80.0f}});
  // Built with interactable false, so a tap does nothing until other code enables the button.
  s.tapToPlay = MakeButton("TapToPlay", s.home->transform(), lt::kTapButtonAt, lt::kTapButtonSize,
                           lt::kPlayButton, false);
  // Not shown at all until it can be tapped (an empty box with its caption hidden says nothing).
  ColorBlock hidden = s.tapToPlay->colors();
  // Only the disabled tint is changed, on a copy of the button's colours, and SetColors puts the
  // copy back. The other tints stay as they were, so the button appears as soon as it becomes
  // interactable.
  hidden.disabledColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
  s.tapToPlay->SetColors(hidden);
  GameObject* hint = GameObject::Create("TapHint", &s.tapToPlay->transform());
  Rect(*hint, Vec2{0.0f, 0.0f}, lt::kTapButtonSize);
  hint->AddComponent<Text>(TextDesc{.text = "TAP TO PLAY",
                                    .fontSize = lt::kButtonFont,
                                    .color = lt::kText,
                                    .fontStyle = FontStyle::Bold,
                                    .raycastTarget = false,
                                   .shrinkToFit = true});
  Pulse(*hint);
  // The caption is an object of its own with its own Text, so it is hidden separately from the
  // button's tint. Whoever enables the button must activate this child as well, or the button
  // shows with no words.
  hint->SetActive(false);
  s.homeCoins = CoinPill("HomeCoins", s.home->transform(), lt::kCoinPillAt);
  SoundToggleButton("HomeMusic", s.home->transform(), lt::kHomeMusicAt, SoundChannel::Music);
  SoundToggleButton("HomeSound", s.home->transform(), lt::kHomeSoundAt, SoundChannel::Effects);

  GameObject* upgrades = GameObject::Create("UpgradePanel", &s.home->transform());
  // The row is as wide as the canvas and as high as one card. The cards are anchored to its
  // middle, so moving the row carries them all along.
  s.upgradeRoot = Rect(*upgrades, lt::kUpgradeRowAt, {lt::kCanvasWidth, lt::kUpgradeSlotSize.y});
  // Builds one card and fills its record. The four names below are references into the card, so
  // assigning to them writes straight into the Screens value that is returned. Level and price
  // start empty.
  auto slot = [&](const char* name, const char* title, float x, Screens::UpgradeCard& card) {
    Button*& button = card.button;
    Text*& price = card.price;
    Text*& level = card.level;
    TweenAnimation*& tween = card.slot;
    const Vec2 size = lt::kUpgradeSlotSize;
    button = MakeButton(name, upgrades->transform(), {lt::kMiddle, {x, 0.0f}}, size, lt::kUpgradeButton);
    Transform& b = button->transform();
    Label(std::string(name) + "Title", b, {0.0f, size.y * 0.32f}, title,
          {.fontSize = lt::kSmallFont, .color = lt::kUpgradeTitle, .size = {size.x, 70.0f}});
    level = Label(std::string(name) + "Level", b, {0.0f, size.y * 0.05f}, {},
                  {.fontSize = lt::kButtonFont, .color = lt::kTextDark, .size = {size.x, 100.0f}});
    Shape(std::string(name) + "PriceBar", b, {0.0f, -size.y * 0.32f}, {size.x - 30.0f, 80.0f}, "rounded",
          lt::kUpgradePriceBar);
    Shape(std::string(name) + "PriceCoin", b, {-size.x * 0.28f, -size.y * 0.32f}, {44.0f, 44.0f}, "circle",
          lt::kCoinEdge);
    // The price box covers -0.22 to 0.38 of the card's width, which keeps it to the right of the
    // coin, centred at -0.28. The bar, the coin and the price share the height -0.32 so that they
    // read as one line.
    price = Label(
        std::string(name) + "Price", b, {size.x * 0.08f, -size.y * 0.32f}, {},
        {.fontSize = lt::kSmallFont, .color = lt::kText, .shadow = false, .size = {size.x * 0.6f, 80.0f}});
    tween = Tweens(button->gameObject(), true);
  };
  // The loop below indexes both arrays with the same i. With unequal lengths it would write past
  // the cards or leave some unbuilt, so adding an upgrade without a card stops the build.
  static_assert(std::tuple_size_v<decltype(kUpgrades)> == std::tuple_size_v<decltype(s.upgrades)>);
  for (std::size_t i = 0; i < kUpgrades.size(); ++i) {
    // Centres the row for any number of cards by counting from the middle index. Three cards land
    // at -1, 0 and 1 steps; two land at -0.5 and 0.5.
    const float x = (static_cast<float>(i) - static_cast<float>(kUpgrades.size() - 1) * 0.5f) * lt::kUpgradeSlotStep;
    slot(kUpgrades[i].button, kUpgrades[i].title, x, s.upgrades[i]);
  }

  // Gameplay HUD along the top edge, clear of the middle where the player holds.
  GameObject* levelPill = GameObject::Create("LevelPill", &s.gameplay->transform());
  Rect(*levelPill, lt::kLevelPillAt, lt::kLevelPillSize);
  levelPill->AddComponent<Image>(ImageDesc{.sprite = "rounded", .color = lt::kPill, .raycastTarget = false});
  s.levelLabel = Label("LevelNo", levelPill->transform(), {0.0f, 0.0f}, {}, {.size = lt::kLevelPillSize});
  RectTransform* coinIcon = nullptr;
  s.hudCoins = CoinPill("HudCoins", s.gameplay->transform(), lt::kCoinPillAt, &coinIcon);
  s.hudCoinIcon = coinIcon;
  // CoinPill has filled coinIcon by now because its address was passed in. The tween goes on the
  // icon alone, so the number beside it keeps still while the coin pops.
  s.hudCoinPop = Tweens(coinIcon->gameObject(), false);
  GameObject* riders = nullptr;
  // CounterPill writes the board into riders and the two number labels straight into the Screens
  // fields. The board must exist before Tweens is given it on the line after.
  CounterPill("RiderBoard", s.gameplay->transform(), lt::kRiderPillAt, lt::kRiderIcon, "RIDERS", riders,
              s.ridersAboard,
              s.ridersTotal);
  s.riderBoard = Tweens(*riders, false);
  GameObject* seats = nullptr;
  CounterPill("BusBoard", s.gameplay->transform(), lt::kSeatPillAt, lt::kSeatIcon, "BUS SEATS", seats,
              s.busAboard,
              s.busCapacity);
  s.busBoard = Tweens(*seats, false);

  SoundToggleButton("PlayMusic", s.gameplay->transform(), lt::kPlayMusicAt, SoundChannel::Music);
  SoundToggleButton("PlaySound", s.gameplay->transform(), lt::kPlaySoundAt, SoundChannel::Effects);

  GameObject* meter = GameObject::Create("Speedometer", &s.gameplay->transform());
  Rect(*meter, lt::kSpeedometerAt, Vec2{lt::kGaugeSize});
  meter->AddComponent<Image>(
      ImageDesc{.sprite = "circle", .color = lt::kGauge, .preserveAspect = true, .raycastTarget = false});
  auto* speedometer = meter->AddComponent<Speedometer>();
  s.gauge = speedometer;
  // One unit for every speed on screen: the gauge, the SPEED card and the zones' limits all
  // count in follow speed.
  speedometer->unitScale = 1.0f;
  speedometer->maxSpeed = tuning::kSpeedometerMax;
  speedometer->minSpeedArrowAngle = tuning::kNeedleAtZero;
  speedometer->maxSpeedArrowAngle = tuning::kNeedleAtMax;
  // The safe band under the needle: from the straights' least speed to the bends' greatest.
  {
    // The band keeps a pointer to the speedometer in place of its own copy of the range, so its
    // marks and the needle can share one scale. Its limits come from the zone rules, and a change
    // to those moves the band without any edit here.
    auto* band = meter->AddComponent<GaugeBand>();
    band->gauge = speedometer;
    band->low = zone_rules::kSlowest;
    band->high = zone_rules::kFastest;
    band->radius = lt::kGaugeSize * lt::kGaugeBandRadius;
    band->labelRadius = lt::kGaugeSize * lt::kGaugeBandLabelRadius;
    // The marks are made at the gauge's centre and handed over as RectTransforms. Their places on
    // the arc are left to the band, which has the radii for it, both given as fractions of the
    // gauge's size.
    for (int i = 0; i < lt::kGaugeBandMarks; ++i)
      band->marks.emplace_back(Shape("BandMark" + std::to_string(i), meter->transform(), {0.0f, 0.0f},
                                     lt::kGaugeBandMark, "rounded", lt::kGaugeBand)
                                   ->gameObject()
                                   .GetComponent<RectTransform>());
    const LabelStyle small{.fontSize = lt::kGaugeBandFont, .color = lt::kGaugeBand, .size = {70.0f, 40.0f}};
    // The cast drops the fraction, so a limit of 12.5 would read 12. The prompts for the zones cut
    // their limits the same way, which keeps the two texts in agreement.
    band->lowLabel = Label("BandLow", meter->transform(), {0.0f, 0.0f},
                           std::to_string(static_cast<int>(zone_rules::kSlowest)), small)
                         ->gameObject()
                         .GetComponent<RectTransform>();
    band->highLabel = Label("BandHigh", meter->transform(), {0.0f, 0.0f},
                            std::to_string(static_cast<int>(zone_rules::kFastest)), small)
                          ->gameObject()
                          .GetComponent<RectTransform>();
  }
  // The needle turns about its foot at the gauge's centre.
  Image* needle = Shape("Needle", meter->transform(), {0.0f, 0.0f}, lt::kNeedleSize, "rounded", lt::kNeedle,
                        {0.5f, 0.0f});
  speedometer->arrow = needle->gameObject().GetComponent<RectTransform>();
  // Added after the needle so that it covers the needle's foot at the centre.
  Shape("Hub", meter->transform(), {0.0f, 0.0f}, {36.0f, 36.0f}, "circle", lt::kText);
  speedometer->speedLabel = Label("Speed", meter->transform(), {0.0f, -lt::kGaugeSize * 0.28f}, "0",
                                  {.fontSize = lt::kHudFont, .size = {200.0f, 80.0f}});

  // Complete and fail screens, each with a button that reloads the game scene.
  ResultBanner(*s.complete, "LEVEL COMPLETE!", lt::kTitleBanner);
  s.completeCoins = CoinPill("CompleteCoins", s.complete->transform(), lt::kResultCoinsAt);
  // The component goes on the panel, so its OnEnable brings the balance up to date each time the
  // screen is shown. The home and HUD pills have no such component; their labels are returned for
  // other code to write.
  s.complete->AddComponent<BalanceLabel>()->label = s.completeCoins;
  s.nextButton = ReloadButton("NextButton", s.complete->transform(), "NEXT", lt::kNextButton);
  ResultBanner(*s.fail, "LEVEL FAILED", lt::kFailBanner);
  s.retryButton = ReloadButton("RetryButton", s.fail->transform(), "RETRY", lt::kRetryButton);

  // Created without a parent, so it stays active whichever panels are switched on or off. By this
  // point every object it is given has been built.
  auto* ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
  ui->homePanel = s.home;
  ui->gamplayPanel = s.gameplay;
  ui->competePanel = s.complete;
  ui->levelFailPanel = s.fail;
  ui->tapButton = s.tapToPlay;
  ui->levelNoText = s.levelLabel;
  s.tapToPlay->onClick.Add(ui, &UIManager::TapToPlay);
  return s;
}

}  // namespace content
