// Starts the ad mediation SDK and, once it reports itself initialised, shows a banner at the
// bottom centre of the screen on a black background for the rest of the run.
//
// The SDK key and the banner's ad-unit id are service settings (engine::ServiceSettings), never
// part of the game; the SDK's mediation debugger opens only when the developer switch
// `mediationDebugger` of those settings is on.
#pragma once

#include <string>

#include "engine/core/component.hpp"

class Banner : public engine::Component {
 public:
  std::string bannerAdUnitId;  // 16 lowercase hex digits; empty: taken from the service settings

  void Start() override;
  void OnDestroy() override;

 private:
  void OnSdkInitialized();
  bool subscribed_ = false;
};
