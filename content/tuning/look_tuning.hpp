// The look of the game: every colour and size the dressing code uses, so the whole palette can be
// tuned in one place. Bright, saturated hyper-casual colours; the world reads at phone size.
#pragma once

#include <array>

#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace content::look_tuning {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr Color Rgb(int r, int g, int b, int a = 255) {
  return Color::FromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                          static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a));
}

// ---- The vehicle ----
inline constexpr Color kBusPaint = Rgb(255, 196, 28);
inline constexpr Color kBusStripe = Rgb(255, 110, 40);
inline constexpr Color kBusCarPaint = Rgb(255, 214, 70);
inline constexpr Color kWindow = Rgb(120, 200, 245);
inline constexpr Color kRoof = Rgb(255, 150, 40);
inline constexpr Color kRoofStripe = Rgb(255, 255, 255);
inline constexpr Color kTyre = Rgb(40, 40, 48);
inline constexpr Color kHubcap = Rgb(200, 200, 210);
inline constexpr Color kBumper = Rgb(70, 70, 80);
inline constexpr Color kLamp = Rgb(255, 250, 200);
inline constexpr Color kDoor = Rgb(80, 160, 230);
inline constexpr Vec3 kBusBody{2.3f, 2.2f, 5.6f};     // width, height, length of the main bus
inline constexpr Vec3 kBusCarBody{2.2f, 1.9f, 3.6f};  // a follower car
inline constexpr Vec3 kRearBody{2.2f, 1.7f, 2.6f};    // the rear part closing the train
inline constexpr float kWheelRadius = 0.45f;
inline constexpr float kGroundClearance = 0.35f;      // body floor above the track
inline constexpr Vec3 kDoorPanel{0.08f, 1.5f, 0.9f};  // hinged at its front edge
inline constexpr float kBusPopScale = 1.1f;           // the bus swells this much as it pays
inline constexpr float kBusPopSeconds = 0.2f;
// The bus leans into a bend and pitches over a crest, and comes back level.
inline constexpr float kBusLean = 14.0f;          // degrees of a roll
inline constexpr float kBusLeanSeconds = 0.25f;   // of each turn
inline constexpr float kBusCrestPitch = -8.0f;    // degrees, nose up as it climbs
inline constexpr Color kSkidMark = Rgb(25, 25, 30, 140);
inline constexpr float kSkidWidth = 0.35f;
inline constexpr float kSkidSeconds = 1.5f;

// The chase camera: added to each level's follow offset, and the point ahead of the bus it looks at.
inline constexpr Vec3 kChaseCameraLift{0.0f, 9.0f, -22.0f};
inline constexpr Vec3 kEndCameraLift{0.0f, 5.0f, 9.0f};
// At home the start camera rises and pulls back this much more, so the train shows above the
// home screen's button and cards.
inline constexpr Vec3 kHomeCameraLift{0.0f, 14.0f, -6.0f};
inline constexpr Vec3 kCameraLookAhead{0.0f, 1.0f, 7.0f};

// Coaster cars: open tubs with two seats, the riders' heads showing above the rim.
inline constexpr Color kCoasterPaint = Rgb(240, 60, 80);
inline constexpr Color kCoasterTrim = Rgb(255, 255, 255);
inline constexpr Color kCoasterSeat = Rgb(60, 50, 90);
inline constexpr Vec3 kCoasterBody{2.1f, 1.0f, 3.2f};

// ---- Figures (riders, passengers, ragdolls) ----
inline constexpr Color kSkin = Rgb(255, 206, 160);
// Rider shirts, by rider index, so the train reads as a row of different people.
inline constexpr std::array<Color, 6> kRiderShirts{Rgb(60, 140, 255), Rgb(255, 90, 160),  Rgb(90, 210, 120),
                                                   Rgb(255, 150, 40), Rgb(160, 100, 240), Rgb(40, 200, 210)};
inline constexpr Color kRiderTrousers = Rgb(50, 60, 110);
// The four passenger looks: FBI, CowBoy, Boy, Girl.
struct FigureColours {
  Color shirt, trousers, hat;
};
inline constexpr std::array<FigureColours, 4> kLooks{{
    {Rgb(40, 40, 50), Rgb(30, 30, 38), Rgb(20, 20, 24)},         // FBI: dark suit, sunglasses
    {Rgb(200, 110, 50), Rgb(60, 90, 170), Rgb(140, 85, 40)},     // CowBoy: brown shirt, jeans, hat
    {Rgb(50, 170, 255), Rgb(70, 70, 90), Rgb(240, 60, 60)},      // Boy: blue tee, red cap
    {Rgb(255, 110, 190), Rgb(255, 110, 190), Rgb(120, 70, 40)},  // Girl: pink dress, brown hair
}};
// Poses: how far limbs swing while walking (degrees) and how fast (cycles per second).
inline constexpr float kWalkSwing = 35.0f;
inline constexpr float kWalkCycles = 2.2f;
inline constexpr float kWinHopHeight = 0.35f;
inline constexpr float kWinHops = 2.0f;  // per second

// ---- Shadows ----
inline constexpr float kShadowOpacity = 0.45f;     // a figure's, at its centre
inline constexpr float kCarShadowOpacity = 0.32f;  // each of a car's two blobs, which overlap
inline constexpr float kCarShadowWidth = 0.55f;    // a car blob's radius over the car's width
inline constexpr float kFigureShadowRadius = 0.55f;
inline constexpr float kShadowCastHeight = 0.5f;  // the shadow's ray starts this far up
inline constexpr float kShadowReach = 6.0f;       // none when the ground is farther below
inline constexpr int kShadowDeckLayer = 9;        // raised track decks that shadows land on; touch nothing
inline constexpr float kShadowDeckPiece = 4.0f;   // length of one deck box along the track
inline constexpr float kShadowDeckMinHeight = 0.05f;  // a deck lower than this is the ground

// ---- Track ----
inline constexpr Color kTrackDeck = Rgb(72, 78, 100);
inline constexpr Color kTrackRail = Rgb(245, 245, 250);
inline constexpr Color kTrackStripe = Rgb(255, 220, 80);
inline constexpr float kTrackWidth = 3.4f;
inline constexpr float kTrackThickness = 0.3f;
inline constexpr float kRailHeight = 0.35f;
inline constexpr float kTrackSampleSpacing = 2.0f;  // metres between ribbon frames
inline constexpr Color kPillar = Rgb(190, 195, 210);
inline constexpr float kPillarSpacing = 9.0f;
inline constexpr float kPillarMinHeight = 0.8f;  // lower track sits on the ground

// ---- Stations ----
inline constexpr Color kStopPad = Rgb(80, 170, 255, 150);
inline constexpr Color kDropPad = Rgb(255, 150, 50, 150);
inline constexpr Color kOutlineGreen = Rgb(60, 235, 100);
inline constexpr Color kOutlineWhite = Rgb(255, 255, 255);
inline constexpr float kOutlineThickness = 0.45f;
inline constexpr Color kSignPole = Rgb(210, 215, 225);
inline constexpr Color kStopSign = Rgb(40, 130, 255);
inline constexpr Color kDropSign = Rgb(255, 120, 30);
inline constexpr Color kSignIcon = Rgb(255, 255, 255);
inline constexpr Color kMarkerArrow = Rgb(255, 230, 60);
inline constexpr float kSignSide = 6.5f;     // beside the track, on the passengers' side
inline constexpr float kArrowHeight = 7.0f;  // the floating arrow over a waiting station
inline constexpr float kArrowSide = 5.2f;    // over the platform, beside the track
inline constexpr const char* kStopWord = "STOP HERE";
inline constexpr const char* kDropWord = "DROP HERE";
inline constexpr Color kStopWordColour = Rgb(255, 255, 255);
inline constexpr float kStopWordSize = 1.1f;
inline constexpr float kStopWordAlong = 0.55f;  // of the pad's half length, ahead of its middle
inline constexpr Color kBench = Rgb(150, 100, 60);

// ---- Zones ----
// A zone's colour says its rule in every theme (drawn unlit): red asks to slow down (the bends,
// the crests, the hurdles), green to keep speed up (the straights). The words and the limit on
// its boards are in the gauge's unit.
inline constexpr Color kZoneChevron = Rgb(255, 255, 255);
inline constexpr Color kFastZone = Rgb(40, 200, 90);
inline constexpr Color kFastBoard = Rgb(20, 170, 70);
inline constexpr Color kSlowZone = Rgb(235, 55, 55);
inline constexpr Color kSlowBoard = Rgb(215, 30, 40);
inline constexpr Color kBoardEdge = Rgb(30, 30, 40);
inline constexpr Color kBoardText = Rgb(255, 255, 255);
inline constexpr const char* kSlowWord = "SLOW";
inline constexpr const char* kFastWord = "FAST";
inline constexpr const char* kSlowLimit = "MAX ";  // followed by the limit
inline constexpr const char* kFastLimit = "MIN ";
// Big enough to read some 100 units away (two seconds ahead at a top speed near 30, plus the
// chase camera's distance behind the bus).
inline constexpr float kBoardPost = 2.6f;
inline constexpr Vec2 kBoardSize{4.2f, 4.4f};
inline constexpr float kBoardWordSize = 1.35f;
inline constexpr float kBoardLimitSize = 1.0f;
inline constexpr float kBoardWordAt = 1.95f;   // above the board's bottom edge
inline constexpr float kBoardLimitAt = 0.65f;
inline constexpr float kRoadWordSize = 2.2f;   // the word painted on the road where a zone begins
inline constexpr float kChevronSpacing = 3.0f;
inline constexpr float kZoneStripWidth = 3.8f;
inline constexpr float kBoardSide = 4.6f;  // boards stand this far either side of the track
inline constexpr Color kHurdleA = Rgb(240, 50, 50);
inline constexpr Color kHurdleB = Rgb(255, 255, 255);
inline constexpr Vec2 kHurdleBeam{0.35f, 0.45f};  // the beam's thickness and height
// A hurdle's boards stand this far ahead of it, clear of its arm lying back along the track.
inline constexpr float kHurdleBoardsAhead = 7.0f;

// ---- Pay zones ----
inline constexpr Color kPayPad = Rgb(255, 205, 0, 150);
inline constexpr Color kWorldPad = Rgb(190, 90, 255, 150);
inline constexpr Color kPricePlate = Rgb(35, 30, 60);
inline constexpr Color kPriceText = Rgb(255, 220, 40);
inline constexpr float kPriceTextSize = 1.6f;
inline constexpr float kPriceHeight = 9.0f;  // above the pay zone's gate and its frame
inline constexpr float kPriceSide = 3.0f;    // to the left of the track, off the train's line
inline constexpr float kPriceDigitsAt = 0.8f;   // the number, right of the coin on the plate
inline constexpr float kPriceCoinAt = -1.6f;
inline constexpr float kPriceHintBelow = -1.75f;  // the "STOP TO PAY" strip under the plate
inline constexpr float kPriceHintTextSize = 0.75f;
inline constexpr Color kPriceHintText = Rgb(255, 255, 255);
inline constexpr Vec3 kPriceHintStrip{5.0f, 1.0f, 0.2f};
inline constexpr Color kGateBars = Rgb(90, 40, 150);
inline constexpr float kGateBeamHeight = 3.9f;  // under the track gate's top bar, over the bus
inline constexpr Vec3 kPricePlateSize{5.0f, 2.2f, 0.2f};
inline constexpr Color kCoinGold = Rgb(255, 200, 20);
inline constexpr Color kGate = Rgb(255, 205, 0);
inline constexpr Color kPortal = Rgb(190, 90, 255);
inline constexpr Color kPortalGlow = Rgb(120, 240, 255, 140);

// ---- Start and end ----
inline constexpr Color kFlagPole = Rgb(235, 235, 240);
inline constexpr Color kFlagCloth = Rgb(255, 60, 90);
inline constexpr Color kFinishA = Rgb(30, 30, 36);
inline constexpr Color kFinishB = Rgb(255, 255, 255);
inline constexpr Color kPlatform = Rgb(235, 235, 245);
inline constexpr Color kLandingPad = Rgb(255, 240, 120);
inline constexpr float kArchBeforeEnd = 1.0f;  // the finish arch, before the end trigger's entry

// ---- Themes: ambient light, fog, sky and the colours of their decor ----
struct ThemeLook {
  const char* name;
  Color sky, equator, ground, fog;  // ambient from above, the sides and below; fog colour
  float fogStart, fogEnd;
  Color skyTop, skyHorizon, skyBottom;
  Color grass, crown, trunk, rock, hill;
};
inline constexpr std::array<ThemeLook, 5> kThemes{{
    {"Meadow", Rgb(165, 175, 195), Rgb(150, 155, 160), Rgb(105, 115, 100), Rgb(200, 232, 255), 120.0f, 560.0f,
     Rgb(70, 160, 255), Rgb(200, 235, 255), Rgb(150, 200, 120), Rgb(120, 205, 90), Rgb(60, 175, 80),
     Rgb(130, 85, 50), Rgb(170, 170, 180), Rgb(90, 170, 110)},
    {"Desert", Rgb(180, 165, 150), Rgb(160, 140, 125), Rgb(120, 100, 80), Rgb(255, 225, 175), 110.0f, 540.0f,
     Rgb(255, 170, 90), Rgb(255, 225, 170), Rgb(230, 190, 120), Rgb(225, 175, 100), Rgb(90, 170, 80),
     Rgb(150, 100, 60), Rgb(215, 140, 90), Rgb(225, 150, 95)},
    {"Snow", Rgb(165, 175, 195), Rgb(150, 160, 175), Rgb(125, 135, 150), Rgb(225, 238, 252), 100.0f, 520.0f,
     Rgb(110, 170, 240), Rgb(225, 240, 255), Rgb(240, 245, 255), Rgb(240, 245, 255), Rgb(50, 130, 100),
     Rgb(110, 80, 60), Rgb(180, 190, 210), Rgb(200, 215, 240)},
    {"Dusk", Rgb(170, 145, 180), Rgb(150, 120, 140), Rgb(95, 80, 105), Rgb(252, 155, 145), 100.0f, 540.0f,
     Rgb(90, 60, 170), Rgb(255, 150, 140), Rgb(130, 90, 140), Rgb(150, 120, 200), Rgb(240, 110, 160),
     Rgb(90, 60, 80), Rgb(140, 110, 160), Rgb(170, 100, 170)},
    // The finale: a deep blue night under a starlit violet sky, cool grass and teal hills, so the
    // bright train and the red and green boards stand out more than anywhere.
    {"Midnight", Rgb(120, 130, 190), Rgb(95, 105, 160), Rgb(60, 65, 105), Rgb(40, 50, 105), 90.0f, 520.0f,
     Rgb(12, 16, 60), Rgb(70, 60, 150), Rgb(30, 40, 90), Rgb(55, 110, 120), Rgb(40, 150, 140),
     Rgb(70, 55, 60), Rgb(110, 115, 150), Rgb(35, 70, 110)},
}};
inline constexpr float kGroundSize = 1600.0f;  // the ground plane's side
// The ground plane lies just under the level's zero: the track's deck (its top on the track's
// line) shows wherever the line keeps above it; any lower, the grass covers the road.
inline constexpr float kGroundHeight = -0.05f;
inline constexpr int kHills = 18;              // on a ring around the world
inline constexpr float kHillRing = 580.0f;     // beyond every level's track, its starts included
inline constexpr int kSceneryPerLevel = 46;    // trees and rocks beside a level's track
inline constexpr float kSceneryNear = 9.0f;    // nearest to the track's centre line
inline constexpr float kSceneryFar = 45.0f;

// ---- Popups (canvas units; the faces are the renderer's face sprites) ----
inline constexpr float kPopupSize = 130.0f;
inline constexpr float kPopupRise = 90.0f;  // canvas units a popup drifts up while it shows

// ---- Screens and HUD (canvas units on the 1080 x 1920 reference) ----
inline constexpr Color kText = Rgb(255, 255, 255);
inline constexpr Color kTextDark = Rgb(40, 40, 60);
inline constexpr Color kTextShadow = Rgb(20, 20, 50, 190);
inline constexpr Color kTitleText = Rgb(255, 205, 40);
inline constexpr Color kPanelDim = Rgb(20, 20, 50, 140);
inline constexpr Color kPill = Rgb(30, 30, 60, 170);
inline constexpr Color kPlayButton = Rgb(60, 205, 90);
inline constexpr Color kNextButton = Rgb(60, 205, 90);
inline constexpr Color kRetryButton = Rgb(255, 120, 60);
inline constexpr Color kUpgradeButton = Rgb(255, 255, 255);
inline constexpr Color kUpgradePriceBar = Rgb(255, 196, 28);
inline constexpr Color kUpgradeTitle = Rgb(60, 60, 90);
inline constexpr Color kTitleBanner = Rgb(255, 196, 28);
inline constexpr Color kFailBanner = Rgb(240, 70, 80);
inline constexpr Color kCoin = Rgb(255, 200, 20);
inline constexpr Color kCoinEdge = Rgb(230, 150, 0);
inline constexpr Color kNeedle = Rgb(255, 70, 70);
inline constexpr Color kGauge = Rgb(30, 30, 60, 170);
inline constexpr Color kRiderIcon = Rgb(240, 60, 80);
inline constexpr Color kSeatIcon = Rgb(255, 196, 28);

inline constexpr int kTitleFont = 110;
inline constexpr int kResultFont = 86;  // one line across the result banner
inline constexpr int kButtonFont = 84;
inline constexpr int kHudFont = 60;
inline constexpr int kSmallFont = 44;

// The chase cameras, from the bus in its heading: high and far enough back to take in the bus,
// its whole train of cars and the track coming up.
inline constexpr Vec3 kChaseCamera{0.0f, 15.0f, -32.0f};
inline constexpr Vec3 kRunnerCamera{0.0f, 16.0f, -34.0f};
inline constexpr Vec3 kRoundCamera{18.0f, 15.0f, -26.0f};

// Where a screen element hangs: a point of the screen (0..1 across, 0..1 up) and the element's
// centre from it in canvas units. The canvas is always 1080 units wide and as tall as the
// screen's shape makes it, so elements keep to their edge from 9:21 phones to 3:4 tablets.
struct UiSpot {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 at{0.0f, 0.0f};
};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTopEdge{0.5f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
inline constexpr Vec2 kBottomEdge{0.5f, 0.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};
inline constexpr Vec2 kMiddle{0.5f, 0.5f};
inline constexpr float kCanvasWidth = 1080.0f;  // canvas units across, whatever the screen

// Home: the title up top, the big tap button and the upgrades along the bottom, the coin pill
// top right.
// The train stands in the middle band at home (the home camera sees to that): the title, the
// level and the cards above it, the hint and the tap button below it.
inline constexpr UiSpot kTapButtonAt{kBottomEdge, {0.0f, 170.0f}};
inline constexpr Vec2 kTapButtonSize{760.0f, 200.0f};
// The music and effects switches: top left at home, low on the left in play (above the banner).
inline constexpr Vec2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vec2 kSoundToggleSize{230.0f, 84.0f};
inline constexpr UiSpot kHomeMusicAt{kTopLeft, {150.0f, -90.0f}};
inline constexpr UiSpot kHomeSoundAt{kTopLeft, {400.0f, -90.0f}};
inline constexpr UiSpot kPlayMusicAt{kBottomLeft, {150.0f, 330.0f}};
inline constexpr UiSpot kPlaySoundAt{kBottomLeft, {150.0f, 230.0f}};
inline constexpr Color kSoundOn = Rgb(60, 150, 255);
inline constexpr Color kSoundOff = Rgb(120, 120, 140, 200);
inline constexpr int kToggleFont = 36;
inline constexpr UiSpot kCoinPillAt{kTopRight, {-200.0f, -100.0f}};
inline constexpr Vec2 kCoinPillSize{330.0f, 110.0f};
inline constexpr float kCoinIconSize = 84.0f;
inline constexpr UiSpot kUpgradeRowAt{kTopEdge, {0.0f, -700.0f}};
inline constexpr Vec2 kUpgradeSlotSize{300.0f, 260.0f};
inline constexpr float kUpgradeSlotStep = 330.0f;
inline constexpr UiSpot kHomeTitleAt{kTopEdge, {0.0f, -250.0f}};
inline constexpr UiSpot kHomeLevelAt{kTopEdge, {0.0f, -400.0f}};
inline constexpr Vec2 kHomeLevelSize{760.0f, 90.0f};
inline constexpr UiSpot kHomeHintAt{kBottomEdge, {0.0f, 335.0f}};
// Between the level line and the cards, when the player's data folder cannot be used.
inline constexpr UiSpot kUnsavedNoticeAt{kTopEdge, {0.0f, -505.0f}};
inline constexpr Vec2 kUnsavedNoticeSize{700.0f, 72.0f};
inline constexpr int kUnsavedNoticeFont = 40;
inline constexpr Color kUnsavedNoticePill = Rgb(200, 40, 50, 200);
// The splash: the title over a sky blue, the loading bar below (from the canvas centre).
inline constexpr Color kSplashBackground = Rgb(70, 160, 255);
inline constexpr Vec2 kSplashTitleAt{0.0f, 250.0f};
inline constexpr Vec2 kSplashBarAt{0.0f, -300.0f};
inline constexpr Vec2 kSplashBarSize{760.0f, 56.0f};
// Gameplay HUD: counters top left, the level top middle, coins top right, the gauge bottom right.
inline constexpr UiSpot kLevelPillAt{kTopEdge, {0.0f, -100.0f}};
inline constexpr Vec2 kLevelPillSize{290.0f, 110.0f};
// The counters: the riders left on the train of those it set off with, the bus's passengers of
// its seats; each pill says which under its numbers.
inline constexpr UiSpot kRiderPillAt{kTopLeft, {200.0f, -110.0f}};
inline constexpr UiSpot kSeatPillAt{kTopLeft, {200.0f, -250.0f}};
inline constexpr Vec2 kCounterPillSize{300.0f, 126.0f};
inline constexpr float kCounterNumbersUp = 14.0f;   // from the pill's middle
inline constexpr float kCounterCaptionUp = -38.0f;
inline constexpr int kCounterCaptionFont = 34;
inline constexpr Color kCounterCaption = Rgb(255, 230, 150);
inline constexpr UiSpot kSpeedometerAt{kBottomRight, {-180.0f, 200.0f}};
inline constexpr float kGaugeSize = 260.0f;
inline constexpr Vec2 kNeedleSize{14.0f, 110.0f};
// The gauge's safe band: green marks round the dial's rim, the two limits just inside it.
inline constexpr Color kGaugeBand = Rgb(70, 230, 110);
inline constexpr int kGaugeBandMarks = 9;
inline constexpr Vec2 kGaugeBandMark{16.0f, 26.0f};
inline constexpr float kGaugeBandRadius = 0.44f;       // of the gauge's size
inline constexpr float kGaugeBandLabelRadius = 0.28f;
inline constexpr int kGaugeBandFont = 30;
// Complete and fail screens: the banner up top with the coins just under it, above the finish
// and the bus; the button low in the middle.
inline constexpr UiSpot kResultTitleAt{kTopEdge, {0.0f, -360.0f}};
inline constexpr Vec2 kResultBannerSize{900.0f, 200.0f};
inline constexpr UiSpot kResultCoinsAt{kTopEdge, {0.0f, -530.0f}};
inline constexpr UiSpot kResultButtonAt{kMiddle, {0.0f, -420.0f}};
inline constexpr Vec2 kResultButtonSize{560.0f, 190.0f};

}  // namespace content::look_tuning
