// The values an editor would set on the game scene's components: speeds, prices, sizes, colours.
// Tuned so that a first level plays without upgrades and later ones need timing.
#pragma once

#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace content::tuning {

// The vehicle. The top speed below is only the first-run seed; the store holds the live one.
// Just over the curve limit (zone_rules::kFastest): a player who only holds loses riders in the
// first curve and hill, while one who lets go before them is through with the needle at 27-29.
// Every speed upgrade (+2) makes the curves ask for an earlier release (the balance report's
// reader loses more riders at 35-37), for a shorter level.
inline constexpr float kStartTopSpeed = 31.0f;
// Released, the bus coasts v / kSlowDownFactor units: from 31 it stands within 12.4, inside an
// 18-unit station when let go at its sign. Held, it is over a TopDown zone's 15 within about 3
// units of standing, so only letting go in the green stretch itself costs riders there.
inline constexpr float kSpeedUpFactor = 1.6f;
inline constexpr float kSlowDownFactor = 2.5f;
inline constexpr engine::Vec3 kBusSize{2.4f, 2.6f, 6.0f};
inline constexpr float kCarSpacing = 4.5f;  // local z between cars of the train
inline constexpr int kFollowerCars = 5;
inline constexpr int kCoasterCars = 6;
inline constexpr int kSeats = 24;  // enough for every capacity upgrade a long session buys

// The upgrade panel's first-run seeds and price steps.
inline constexpr int kStartCapacity = 3;
inline constexpr int kStartBus = 1;
inline constexpr int kStartIncome = 1;
// Speed is the dearest: at 12 + 8 it was always the cheapest card, so a reader bought it first
// and climbed past 40 by level 12, losing riders in every curve. At 20 + 14 capacity and income
// come first (a reader buys seats before level 3, from the first two levels' stops), and speed
// follows around level 6.
inline constexpr int kSpeedPrice = 20;
inline constexpr int kCapacityPrice = 10;
inline constexpr int kBusPrice = 50;
inline constexpr int kIncomePrice = 15;
inline constexpr int kSpeedPriceStep = 14;
inline constexpr int kCapacityPriceStep = 8;
inline constexpr int kBusPriceStep = 25;
inline constexpr int kIncomePriceStep = 10;

// Stations and zones.
inline constexpr float kStationLength = 18.0f;  // along the track: room to coast to a stop
inline constexpr float kStationWidth = 16.0f;
inline constexpr float kZoneWidth = 14.0f;
inline constexpr float kZoneHeight = 12.0f;
inline constexpr float kPassengerWalkSpeed = 9.0f;
inline constexpr float kCameraTriggerSize = 10.0f;
inline constexpr float kEndTriggerLength = 6.0f;
inline constexpr float kLandingSide = 4.0f;  // the end's landing spots from the track's middle
// A hurdle's arm: hinged on a post beside the track, it lies back along the track and, run into
// too fast, turns across it behind the bus at rider height.
inline constexpr float kHurdlePostSide = 2.8f;
inline constexpr float kHurdleArmLength = 5.4f;
inline constexpr float kHurdleBeamHeight = 1.7f;  // over the coaster tubs, through the riders
inline constexpr float kHurdleSweepDegrees = 170.0f;
inline constexpr float kHurdleSweepSeconds = 0.35f;

// A pay zone's price swells and settles back each time a coin lands.
inline constexpr float kPricePopScale = 1.2f;
inline constexpr float kPricePopSeconds = 0.2f;

// The wallet's flying coins.
inline constexpr int kFlyingCoins = 20;
inline constexpr float kCoinFlightMin = 0.4f;
inline constexpr float kCoinFlightMax = 0.8f;
inline constexpr float kCoinSpread = 60.0f;

// Popups: pool size per type and seconds on screen.
inline constexpr int kPopupPool = 12;
inline constexpr float kPopupSeconds = 0.8f;

// The speedometer.
inline constexpr float kSpeedometerMax = 40.0f;
inline constexpr float kNeedleAtZero = 120.0f;
inline constexpr float kNeedleAtMax = -120.0f;

// The follower manager's shifts per added car.
inline constexpr float kRearShift = -4.5f;
inline constexpr float kBusShift = 1.0f;

// The splash.
inline constexpr float kSplashSeconds = 2.0f;

// Sounds: synthesised tones (frequency Hz, seconds).
struct ToneDesc {
  const char* name;
  float frequency;
  float seconds;
  float amplitude;
};
inline constexpr ToneDesc kMusic{"Music", 220.0f, 4.0f, 0.2f};
inline constexpr ToneDesc kDropSound{"Drop", 440.0f, 0.15f, 0.5f};
inline constexpr ToneDesc kPickSound{"Pick", 660.0f, 0.12f, 0.5f};
inline constexpr ToneDesc kProgressionSound{"Progression", 880.0f, 0.4f, 0.5f};

}  // namespace content::tuning
