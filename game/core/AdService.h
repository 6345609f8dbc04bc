#pragma once
// What the director asks of the ad manager: preload an interstitial, show one, and the waiting
// indicator shown while one is on its way. The director talks to the ad manager itself unless
// something is put in this place (a test's stand-in).

#include "engine/core/SceneObject.h"
#include "game/shell/AdEvents.h"

class AdService {
  public:
    virtual ~AdService() = default;

    virtual void RequestInterstitial() = 0;
    virtual void ShowInterstitial(InterstitialCallback OnComplete) = 0;
    // The waiting indicator, or null when the scene has none.
    virtual eng::SceneObject* Preloader() = 0;
};
