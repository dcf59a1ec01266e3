/*
 * Wires the service back ends to one call log and one callback queue, both handed over through
 * context(). A back end posts its callbacks to the queue, and AfterUpdate delivers them later in
 * the frame loop, so callers are not re-entered from inside their own service call.
 */
#include "engine/services/services.hpp"

namespace engine {

Services::Services()
    : analytics_(std::make_unique<LocalAnalytics>(context())),
      remoteConfig_(std::make_unique<LocalRemoteConfig>(context())),
      attribution_(std::make_unique<LocalAttribution>(context())),
      social_(std::make_unique<LocalSocial>(context())),
      ads_(std::make_unique<LocalAdNetwork>(context())) {}

Services::~Services() {
  // Callbacks still queued may point into the back ends; they never run.
  queue_.Clear();
}

void Services::Configure(const ServiceSettings& settings) {
  settings_ = settings;
  // The masks are registered before UseFile opens a new file. An unchanged path skips UseFile, so
  // configuring twice does not reopen the log.
  log_.AddSecret(settings.adSdkKey, "<sdk key>");
  log_.AddSecret(settings.bannerAdUnitId, "<banner ad unit>");
  log_.AddSecret(settings.interstitialAdUnitId, "<interstitial ad unit>");
  // A call log that cannot be opened is logged by UseFile; the calls are kept in memory then.
  if (settings.callLogPath != log_.file().string() && !log_.UseFile(settings.callLogPath)) return;
}

// The old back end is destroyed by the assignment, so references taken from analytics() must not
// be kept across it.
void Services::SetAnalytics(std::unique_ptr<Analytics> backend) {
  analytics_ = backend ? std::move(backend) : std::make_unique<LocalAnalytics>(context());
}
void Services::SetRemoteConfig(std::unique_ptr<RemoteConfig> backend) {
  remoteConfig_ = backend ? std::move(backend) : std::make_unique<LocalRemoteConfig>(context());
}
void Services::SetAttribution(std::unique_ptr<Attribution> backend) {
  attribution_ = backend ? std::move(backend) : std::make_unique<LocalAttribution>(context());
}
// An Init still queued by a replaced LocalSocial finds its life token expired, so its
// onInitComplete never runs.
void Services::SetSocial(std::unique_ptr<Social> backend) {
  social_ = backend ? std::move(backend) : std::make_unique<LocalSocial>(context());
}
void Services::SetAds(std::unique_ptr<AdMediation> backend) {
  ads_ = backend ? std::move(backend) : std::make_unique<LocalAdNetwork>(context());
}

void Services::AfterUpdate(float /*dt*/) { queue_.Deliver(Engine::Get().time().frameCount); }

}  // namespace engine
