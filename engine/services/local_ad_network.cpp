/*
 * Plays the part of an ad mediation SDK without any real ads: calls are recorded, and their
 * outcomes arrive as events through the frame queue. An interstitial goes from Idle through
 * Loading and Ready to Showing and back to Idle, which a failed load or a spent ad also leads to.
 * Loads asked for before initialisation wait until it is done. While an interstitial shows, this
 * object captures the input pointer and turns taps on the close button or the card into a close or
 * a click.
 */
#include "engine/services/local_ad_network.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/enum_names.hpp"
#include "engine/core/log.hpp"
#include "engine/services/service_settings.hpp"

namespace engine {

constexpr std::array<const char*, 4> kAdFormatNames = {"INTER", "REWARDED", "BANNER", "MREC"};
// AdFormatName looks names up by enum value, so the table must reach the last format: 3 + 1 = 4.
static_assert(kAdFormatNames.size() == static_cast<std::size_t>(AdFormat::MRec) + 1);

const char* AdFormatName(AdFormat format) { return EnumName(format, kAdFormatNames); }

namespace {
constexpr const char* kBannerLabel = "<banner ad unit>";
constexpr const char* kInterstitialLabel = "<interstitial ad unit>";

// Unscaled time keeps the close countdown independent of the game's time scale.
double RealTime() {
  Engine* engine = Engine::Current();
  return engine ? engine->time().unscaledTime : 0.0;
}
}  // namespace

// The input must not keep this object as its pointer owner once it is gone.
LocalAdNetwork::~LocalAdNetwork() { GivePointerBack(); }

template <class Fn>
void LocalAdNetwork::Later(Fn fn, int frames) {
  // The queue can still hold a job after this object is destroyed. The job keeps just a weak
  // reference to life_, finds it expired and skips fn, which would otherwise use a dangling this.
  ctx_.queue.Post(
      [life = std::weak_ptr<int>(life_), fn = std::move(fn)]() mutable {
        if (!life.expired()) fn();
      },
      frames);
}

// Masks the id from now on and says whether it has the right shape; a bad one is logged once
// per call (without the value).
bool LocalAdNetwork::CheckUnit(std::string_view adUnitId, const char* call, const char* label) {
  // Comes before the shape check so that a malformed id is masked too. Callers run CheckUnit
  // before they record the call, otherwise the id would reach the log unmasked.
  ctx_.log.AddSecret(adUnitId, label);
  if (ServiceSettings::IsValidAdUnitId(adUnitId)) return true;
  if (std::find(warned_.begin(), warned_.end(), call) == warned_.end()) {
    warned_.emplace_back(call);
    log::Warning(std::string("Ads: ") + call +
                 " with an ad-unit id that is not 16 lowercase hex digits is ignored");
  }
  return false;
}

LocalAdNetwork::Interstitial& LocalAdNetwork::UnitFor(std::string_view adUnitId) {
  // Adds an Idle unit for an id not seen before, so it is called with checked ids; read-only
  // queries use interstitialState, which adds nothing.
  for (auto& u : interstitials_)
    if (u.adUnitId == adUnitId) return u;
  interstitials_.push_back({std::string(adUnitId)});
  return interstitials_.back();
}

LocalAdNetwork::BannerState* LocalAdNetwork::BannerFor(std::string_view adUnitId) {
  for (auto& b : banners_)
    if (b.adUnitId == adUnitId) return &b;
  return nullptr;
}

const LocalAdNetwork::BannerState* LocalAdNetwork::FindBanner(std::string_view adUnitId) const {
  return const_cast<LocalAdNetwork*>(this)->BannerFor(adUnitId);
}

AdInfo LocalAdNetwork::InfoFor(const std::string& adUnitId, AdFormat format,
                               std::string_view placement) const {
  return {adUnitId, AdFormatName(format), kNetworkName, std::string(placement), revenue_};
}

// ---- SDK ----

void LocalAdNetwork::SetSdkKey(std::string_view key) {
  ctx_.log.AddSecret(key, "<sdk key>");
  key_ = key;
  // The record shows whether a key was given, but not the key itself.
  ctx_.log.Record("ads", "SetSdkKey", {{"key", key.empty() ? "" : "<sdk key>"}});
}

void LocalAdNetwork::SetUserId(std::string_view userId) {
  userId_ = userId;
  ctx_.log.Record("ads", "SetUserId", {{"userId", userId}});
}

void LocalAdNetwork::InitializeSdk() {
  ctx_.log.Record("ads", "InitializeSdk");
  // A repeated call is recorded but queues no second initialisation.
  if (initialized_ || initializing_) return;
  if (!ServiceSettings::IsValidSdkKey(key_)) {
    log::Warning("Ads: the SDK key is missing or is not 86 letters and digits; the ad SDK stays off");
    return;
  }
  initializing_ = true;
  Later(
      [this] {
        // Both flags change before the event, so a handler that calls LoadInterstitial starts its
        // load directly. Such a unit is not marked as waiting, and the loop after the event does
        // not start it twice.
        initializing_ = false;
        initialized_ = true;
        onSdkInitialized.Raise();
        for (auto& unit : interstitials_)
          if (unit.waitingForInit) StartLoad(unit);
      },
      initDelayFrames_);
}

void LocalAdNetwork::ShowMediationDebugger() {
  ctx_.log.Record("ads", "ShowMediationDebugger");
  ++debuggerShown_;
}

// ---- banner ----

void LocalAdNetwork::CreateBanner(std::string_view adUnitId, BannerPosition position) {
  const bool ok = CheckUnit(adUnitId, "CreateBanner", kBannerLabel);
  ctx_.log.Record("ads", "CreateBanner", {{"adUnitId", adUnitId}, {"position", static_cast<int>(position)}});
  if (!ok) return;
  // Creating a banner again just moves it; its visibility and background stay as they were.
  if (BannerState* b = BannerFor(adUnitId)) {
    b->position = position;
    return;
  }
  banners_.push_back({std::string(adUnitId), position});
}

void LocalAdNetwork::SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
  const bool ok = CheckUnit(adUnitId, "SetBannerBackgroundColor", kBannerLabel);
  ctx_.log.Record("ads", "SetBannerBackgroundColor",
                  {{"adUnitId", adUnitId}, {"color", {color.r, color.g, color.b, color.a}}});
  if (!ok) return;
  if (BannerState* b = BannerFor(adUnitId)) b->background = color;
}

void LocalAdNetwork::ShowBanner(std::string_view adUnitId) {
  const bool ok = CheckUnit(adUnitId, "ShowBanner", kBannerLabel);
  ctx_.log.Record("ads", "ShowBanner", {{"adUnitId", adUnitId}});
  if (!ok) return;
  BannerState* b = BannerFor(adUnitId);
  if (!b) {
    log::Warning("Ads: ShowBanner before CreateBanner is ignored");
    return;
  }
  b->visible = true;
  // The flag is shared by all banners, so a second unit pays nothing more. A banner shown before
  // initialisation pays nothing until ShowBanner is called again afterwards.
  if (initialized_ && !bannerPaid_) {  // one impression's revenue for the banner
    bannerPaid_ = true;
    PayRevenue(AdFormat::Banner, adUnitId, revenue_);
  }
}

void LocalAdNetwork::HideBanner(std::string_view adUnitId) {
  const bool ok = CheckUnit(adUnitId, "HideBanner", kBannerLabel);
  ctx_.log.Record("ads", "HideBanner", {{"adUnitId", adUnitId}});
  if (!ok) return;
  if (BannerState* b = BannerFor(adUnitId)) b->visible = false;
}

bool LocalAdNetwork::IsBannerVisible() const {
  return std::any_of(banners_.begin(), banners_.end(), [](const BannerState& b) { return b.visible; });
}

// ---- interstitials ----

void LocalAdNetwork::LoadInterstitial(std::string_view adUnitId) {
  const bool ok = CheckUnit(adUnitId, "LoadInterstitial", kInterstitialLabel);
  ctx_.log.Record("ads", "LoadInterstitial", {{"adUnitId", adUnitId}});
  if (!ok) return;
  Interstitial& unit = UnitFor(adUnitId);
  if (unit.state != InterstitialState::Idle) return;  // loading, loaded or on screen already
  // Set before the initialisation check, so repeated calls while the unit waits are dropped by the
  // state test above.
  unit.state = InterstitialState::Loading;
  if (!initialized_) {
    unit.waitingForInit = true;  // real SDKs hold loads until they are initialised
    return;
  }
  StartLoad(unit);
}

void LocalAdNetwork::StartLoad(Interstitial& unit) {
  unit.waitingForInit = false;
  ++loadsStarted_;
  // The outcome is fixed when the load starts, not when it ends. With failNextLoads_ at 2, the
  // next two loads fail and the third follows loadsFail_ again.
  bool fails = loadsFail_;
  if (failNextLoads_ > 0) {
    --failNextLoads_;
    fails = true;
  }
  Later(
      [this, id = unit.adUnitId, fails] {
        // Found again by id, since a reference to the unit need not stay valid over the frames in
        // between.
        Interstitial& u = UnitFor(id);
        if (u.state != InterstitialState::Loading) return;
        if (fails) {
          // The state changes before the event is raised, so a handler can ask for the next load
          // at once; in Loading that request would be ignored.
          u.state = InterstitialState::Idle;
          onInterstitialLoadFailed.Raise(id, AdError{kNoFillCode, "No fill"});
        } else {
          u.state = InterstitialState::Ready;
          onInterstitialLoaded.Raise(id, InfoFor(id, AdFormat::Interstitial));
        }
      },
      loadDelayFrames_);
}

bool LocalAdNetwork::IsInterstitialReady(std::string_view adUnitId) {
  const bool ok = CheckUnit(adUnitId, "IsInterstitialReady", kInterstitialLabel);
  // An unknown id reads as Idle, so asking about it gives false and creates no unit.
  const bool ready = ok && interstitialState(adUnitId) == InterstitialState::Ready;
  ctx_.log.Record("ads", "IsInterstitialReady", {{"adUnitId", adUnitId}, {"result", ready}});
  return ready;
}

void LocalAdNetwork::ShowInterstitial(std::string_view adUnitId, std::string_view placement,
                                      std::string_view customData) {
  const bool ok = CheckUnit(adUnitId, "ShowInterstitial", kInterstitialLabel);
  ctx_.log.Record("ads", "ShowInterstitial",
                  {{"adUnitId", adUnitId}, {"placement", placement}, {"customData", customData}});
  if (!ok) return;
  Interstitial& unit = UnitFor(adUnitId);
  // The queued events run in a later frame, so they carry their own copies of the id and the ad
  // info.
  const std::string id = unit.adUnitId;
  const AdInfo info = InfoFor(id, AdFormat::Interstitial, placement);
  // One interstitial shows at a time. A ready ad refused because another is on screen stays Ready
  // for a later try, while a forced failure uses it up.
  if (unit.state != InterstitialState::Ready || IsInterstitialShowing() || failNextDisplay_) {
    const bool wasReady = unit.state == InterstitialState::Ready;
    if (failNextDisplay_ && wasReady) unit.state = InterstitialState::Idle;  // the ad is spent
    // Cleared by any failed show, even one that would have failed without it.
    failNextDisplay_ = false;
    Later(
        [this, id, info] {
          onInterstitialDisplayFailed.Raise(id, AdError{kNotReadyCode, "Ad not ready"}, info);
        },
        1);
    return;
  }
  unit.state = InterstitialState::Showing;
  shownAt_ = RealTime();
  // Copied per showing, so a new closeDelay_ does not alter a countdown that is already running.
  shownDelay_ = closeDelay_;
  TakePointer();
  Later(
      [this, id, info] {
        onInterstitialDisplayed.Raise(id, info);
        onInterstitialRevenuePaid.Raise(id, info);
      },
      1);
}

bool LocalAdNetwork::IsInterstitialShowing() const {
  return std::any_of(interstitials_.begin(), interstitials_.end(),
                     [](const Interstitial& u) { return u.state == InterstitialState::Showing; });
}

void LocalAdNetwork::CloseInterstitial() {
  GivePointerBack();
  for (auto& u : interstitials_) {
    if (u.state != InterstitialState::Showing) continue;
    // Idle at once, though the hidden event follows later: a new load may already start in
    // between.
    u.state = InterstitialState::Idle;
    Later([this, id = u.adUnitId] { onInterstitialHidden.Raise(id, InfoFor(id, AdFormat::Interstitial)); },
          1);
  }
}

void LocalAdNetwork::ClickInterstitial() {
  for (const auto& u : interstitials_)
    if (u.state == InterstitialState::Showing)
      Later([this, id = u.adUnitId] { onInterstitialClicked.Raise(id, InfoFor(id, AdFormat::Interstitial)); },
            1);
}

double LocalAdNetwork::CloseSecondsLeft() const {
  if (!IsInterstitialShowing()) return 0.0;
  // With a delay of 5 and 3.2 seconds gone, 1.8 are left; after 5 seconds the value stays at 0.
  return std::max(0.0, static_cast<double>(shownDelay_) - (RealTime() - shownAt_));
}

// Rounded up, so 1.8 seconds read as 2 and 0 appears only when the time is really over.
int LocalAdNetwork::CloseCountdown() const { return static_cast<int>(std::ceil(CloseSecondsLeft())); }

InterstitialLayout LocalAdNetwork::InterstitialLayoutFor(Vec2 screen) {
  const float w = screen.x, h = screen.y;
  // The negated tests also catch NaN; the empty layout keeps a screen without a size out of the
  // sums below.
  if (!(w > 0.0f) || !(h > 0.0f)) return {};
  // Button sizes follow the shorter side, so they stay alike when the screen is turned. At 1000 by
  // 2000 the close button is 110 wide and starts at x = 1000 - 110 - 30 = 860.
  const float unit = std::min(w, h);
  InterstitialLayout layout;
  layout.screen = {0.0f, 0.0f, w, h};
  layout.card = {w * 0.06f, h * 0.08f, w * 0.88f, h * 0.84f};
  const Rect& card = layout.card;
  layout.action = {card.x + card.width * 0.2f, card.y + card.height * 0.08f, card.width * 0.6f, unit * 0.13f};
  const float size = unit * 0.11f;
  layout.closeButton = {w - size - unit * 0.03f, h - size - unit * 0.03f, size, size};
  return layout;
}

void LocalAdNetwork::TakePointer() {
  Input* input = Input::Current();
  // Already holding this input is left alone, so a press in progress is not forgotten. A capture
  // on another Input is given back first.
  if (!input || captured_ == input) return;
  GivePointerBack();
  captured_ = input;
  pressedOn_ = PressedOn::Nothing;
  input->CapturePointer(this);
}

void LocalAdNetwork::GivePointerBack() {
  if (!captured_) return;
  Input* input = captured_;
  // Cleared before the release, so a nested call finds nothing left to give back.
  captured_ = nullptr;
  pressedOn_ = PressedOn::Nothing;
  input->ReleasePointer(this);
}

// A tap counts where it both went down and came up; the close button takes one only once the
// countdown is over (a press during the countdown is nobody's).
void LocalAdNetwork::OnOwnedPointer(const Input& input) {
  // Covers an ad that stopped showing while the pointer was still captured.
  if (!IsInterstitialShowing()) return GivePointerBack();
  const InterstitialLayout layout = InterstitialLayoutFor(input.ScreenSize());
  const Vec2 p = input.PointerPosition();
  auto partAt = [&](bool closable) {
    // Tested before the card because the two overlap on a wide screen: at 2000 by 1000 the card
    // ends at x 1880, y 920 and the button starts at 1860, 860. During the countdown a press in
    // that corner therefore counts for neither.
    if (layout.closeButton.Contains(p)) return closable ? PressedOn::CloseButton : PressedOn::Nothing;
    return layout.card.Contains(p) ? PressedOn::Card : PressedOn::Nothing;
  };
  // Down is handled before up, so a tap that starts and ends within one frame still counts.
  if (input.RawPointerDown()) pressedOn_ = partAt(IsInterstitialClosable());
  if (!input.RawPointerUp()) return;
  const PressedOn pressed = pressedOn_;
  pressedOn_ = PressedOn::Nothing;
  // The countdown matters at the press alone, so the release is tested with closable set. Sliding
  // from the card to the button, or off both, does nothing.
  if (pressed == PressedOn::Nothing || partAt(true) != pressed) return;
  if (pressed == PressedOn::CloseButton)
    CloseInterstitial();
  else
    ClickInterstitial();
}

LocalAdNetwork::InterstitialState LocalAdNetwork::interstitialState(std::string_view adUnitId) const {
  for (const auto& u : interstitials_)
    if (u.adUnitId == adUnitId) return u.state;
  return InterstitialState::Idle;
}

void LocalAdNetwork::PayRevenue(AdFormat format, std::string_view adUnitId, double usd) {
  AdInfo info = InfoFor(std::string(adUnitId), format);
  // Replaces the default revenue that InfoFor filled in with the amount asked for.
  info.revenue = usd;
  Later(
      [this, format, info] {
        switch (format) {
          case AdFormat::Interstitial:
            onInterstitialRevenuePaid.Raise(info.adUnitId, info);
            break;
          case AdFormat::Rewarded:
            onRewardedRevenuePaid.Raise(info.adUnitId, info);
            break;
          case AdFormat::Banner:
            onBannerRevenuePaid.Raise(info.adUnitId, info);
            break;
          case AdFormat::MRec:
            onMRecRevenuePaid.Raise(info.adUnitId, info);
            break;
        }
      },
      1);
}

}  // namespace engine
