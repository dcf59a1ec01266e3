/*
 * Holds the constant table that pairs each event kind with its field names, and looks kinds up in
 * it. The entries hold only views, so each field list is a named constant array that lives as long
 * as the program. EventLog checks against it for fields that are not listed; a listed field that
 * an event leaves out draws no warning.
 */
#include "content/event_kinds.hpp"

#include <array>

namespace content {

namespace {

using F = std::string_view;

constexpr std::array<F, 1> kSession{"seed"};
constexpr std::array<F, 2> kLevel{"number", "index"};
constexpr std::array<F, 1> kState{"state"};
// An empty list still makes the kind known, but any field on such an event counts as unlisted.
constexpr std::array<F, 0> kPlayReady{};
constexpr std::array<F, 2> kLabel{"label", "text"};
constexpr std::array<F, 2> kRiders{"count", "total"};
constexpr std::array<F, 1> kPassengers{"count"};
constexpr std::array<F, 1> kCoins{"balance"};
constexpr std::array<F, 3> kZoneEntered{"kind", "name", "speed"};
constexpr std::array<F, 4> kZoneLeft{"kind", "name", "speed", "lost"};
constexpr std::array<F, 3> kZone{"kind", "lost", "speed"};
constexpr std::array<F, 2> kHurdleHit{"name", "speed"};
constexpr std::array<F, 3> kRiderThrown{"by", "name", "left"};
constexpr std::array<F, 4> kThrown{"kind", "cause", "lost", "speed"};
constexpr std::array<F, 1> kEnd{"riders"};
// Shared by four kinds, so a field added here is allowed for all of them.
constexpr std::array<F, 1> kPassengerAtStop{"stop"};
constexpr std::array<F, 1> kPopup{"kind"};
constexpr std::array<F, 1> kPrompt{"text"};
constexpr std::array<F, 3> kPurchase{"item", "level", "price"};
constexpr std::array<F, 4> kPurchaseRefused{"item", "reason", "price", "balance"};
constexpr std::array<F, 3> kPayZonePaid{"name", "save", "owed"};
constexpr std::array<F, 4> kPayZoneRefused{"name", "save", "owed", "reason"};
constexpr std::array<F, 1> kUnlock{"save"};
constexpr std::array<F, 2> kSpeedSample{"speed", "distance"};
constexpr std::array<F, 1> kSpeed{"speed"};
constexpr std::array<F, 3> kService{"service", "call", "args"};

// The size is written out and must grow with the table: one entry too many does not compile, while
// one too few leaves an entry with an empty kind at the end.
constexpr std::array<EventKind, 29> kKinds{{
    {"session", kSession},
    {"level", kLevel},
    {"state", kState},
    {"play_ready", kPlayReady},
    {"label", kLabel},
    {"riders", kRiders},
    {"passengers", kPassengers},
    {"coins", kCoins},
    {"zone_entered", kZoneEntered},
    {"zone_left", kZoneLeft},
    {"zone", kZone},
    {"hurdle_hit", kHurdleHit},
    {"rider_thrown", kRiderThrown},
    {"thrown", kThrown},
    {"end", kEnd},
    {"passenger_sent", kPassengerAtStop},
    {"passenger_boarded", kPassengerAtStop},
    {"passenger_turned_back", kPassengerAtStop},
    {"passenger_respawned", kPassengerAtStop},
    {"popup", kPopup},
    {"prompt", kPrompt},
    {"purchase", kPurchase},
    {"purchase_refused", kPurchaseRefused},
    {"pay_zone_paid", kPayZonePaid},
    {"pay_zone_refused", kPayZoneRefused},
    {"unlock", kUnlock},
    {"speed_sample", kSpeedSample},
    {"speed", kSpeed},
    {"service", kService},
}};

}  // namespace

std::span<const EventKind> EventKinds() { return kKinds; }

// Compares the exact text, case included, in a plain walk through the table. The pointer returned
// stays valid for the whole program.
const EventKind* FindEventKind(std::string_view kind) {
  for (const EventKind& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

}  // namespace content
