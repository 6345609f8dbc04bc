#pragma once
// The game's one wrapper over the advertising network: a banner for the whole run,
// interstitials on request and a rewarded video with bounded load attempts.

#include "engine/core/Behaviour.h"
#include "game/shell/AdEvents.h"

class GoogleMobileAdsManager : public eng::Behaviour {
  public:
    // The one manager, or null before it is created (or once it is gone).
    static GoogleMobileAdsManager* Instance();

    void RequestInterstitial();
    void ShowInterstitial(InterstitialCallback OnComplete);
};
