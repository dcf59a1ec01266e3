// The outside services of the running engine: analytics, remote config, attribution, social and
// ad mediation, with the call log they share and the queue that delivers their callbacks on the
// main thread during the frame (after the components' Update).
//
// A fresh engine's services are the local back ends (they record every call in the ServiceLog);
// a platform build swaps in real ones with the Set... functions. Configure passes the settings:
// their secrets are masked in the call log from then on, and the call log file opens.
//
//   auto& services = engine::Services::Get();
//   services.attribution().SendEvent("af_level_achieved", {{"af_level", "0"}, {"af_score", "10"}});
//   services.log().Lines();   // what was called, in order
#pragma once

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/services/ad_mediation.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/attribution.hpp"
#include "engine/services/local_ad_network.hpp"
#include "engine/services/main_thread_queue.hpp"
#include "engine/services/remote_config.hpp"
#include "engine/services/service_log.hpp"
#include "engine/services/service_settings.hpp"
#include "engine/services/social.hpp"

namespace engine {

class Services final : public EngineSystem {
 public:
  Services();
  ~Services() override;

  // The running engine's services (created on first use).
  static Services& Get() { return Engine::Get().System<Services>(); }

  // Takes the settings as given (validate them first: ServiceSettings::Validated); registers
  // their key and ad-unit ids as secrets of the call log and opens the call log file if set.
  void Configure(const ServiceSettings& settings);
  const ServiceSettings& settings() const { return settings_; }

  Analytics& analytics() { return *analytics_; }
  RemoteConfig& remoteConfig() { return *remoteConfig_; }
  Attribution& attribution() { return *attribution_; }
  Social& social() { return *social_; }
  AdMediation& ads() { return *ads_; }

  // The local back ends, or null once replaced.
  LocalAnalytics* localAnalytics() { return dynamic_cast<LocalAnalytics*>(analytics_.get()); }
  LocalRemoteConfig* localRemoteConfig() { return dynamic_cast<LocalRemoteConfig*>(remoteConfig_.get()); }
  LocalAttribution* localAttribution() { return dynamic_cast<LocalAttribution*>(attribution_.get()); }
  LocalSocial* localSocial() { return dynamic_cast<LocalSocial*>(social_.get()); }
  LocalAdNetwork* localAds() { return dynamic_cast<LocalAdNetwork*>(ads_.get()); }

  // Replace a back end (null puts a fresh local one back). Event handlers added to the old ad
  // back end stay with it.
  void SetAnalytics(std::unique_ptr<Analytics> backend);
  void SetRemoteConfig(std::unique_ptr<RemoteConfig> backend);
  void SetAttribution(std::unique_ptr<Attribution> backend);
  void SetSocial(std::unique_ptr<Social> backend);
  void SetAds(std::unique_ptr<AdMediation> backend);

  ServiceLog& log() { return log_; }
  MainThreadQueue& queue() { return queue_; }
  ServiceContext context() { return {log_, queue_}; }

  void AfterUpdate(float dt) override;

 private:
  // Declared first: the back ends use them until they are gone.
  ServiceLog log_;
  MainThreadQueue queue_;
  ServiceSettings settings_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<RemoteConfig> remoteConfig_;
  std::unique_ptr<Attribution> attribution_;
  std::unique_ptr<Social> social_;
  std::unique_ptr<AdMediation> ads_;
};

}  // namespace engine
