/*
 * Brings up the ad SDK in Start and leaves the banner itself to OnSdkInitialized. The handler is
 * added before InitializeSdk is called, so the answer cannot arrive unheard.
 */
#include "game/services/banner.hpp"

#include "engine/services/services.hpp"

namespace {
constexpr const char* kUserId = "USER_ID";
}  // namespace

void Banner::Start() {
  engine::Services& services = engine::Services::Get();
  const engine::ServiceSettings& settings = services.settings();
  // An id set in the scene wins over the one in the settings.
  if (bannerAdUnitId.empty()) bannerAdUnitId = settings.bannerAdUnitId;

  engine::AdMediation& ads = services.ads();
  ads.onSdkInitialized.Add(this, &Banner::OnSdkInitialized);
  // Lets OnDestroy skip the removal for a banner whose Start never ran.
  subscribed_ = true;
  ads.SetSdkKey(settings.adSdkKey);
  ads.SetUserId(kUserId);
  ads.InitializeSdk();
  if (settings.mediationDebugger) ads.ShowMediationDebugger();
}

void Banner::OnDestroy() {
  // The SDK outlives the scene; its event must not call a destroyed banner.
  if (subscribed_) engine::Services::Get().ads().onSdkInitialized.Remove(this, &Banner::OnSdkInitialized);
}

void Banner::OnSdkInitialized() {
  // A malformed id stops only the banner; the SDK has been started by now.
  if (!engine::ServiceSettings::IsValidAdUnitId(bannerAdUnitId)) {
    engine::log::Warning(
        "Banner: no banner ad-unit id of 16 lowercase hex digits is set; no banner is shown");
    return;
  }
  engine::AdMediation& ads = engine::Services::Get().ads();
  ads.CreateBanner(bannerAdUnitId, engine::BannerPosition::BottomCenter);
  ads.SetBannerBackgroundColor(bannerAdUnitId, engine::Color::Black());
  ads.ShowBanner(bannerAdUnitId);
}
