// Placeholder for the ad manager while it is being written, so its callers build against the
// agreed calls. It says so and reports a failed ad.

#include "engine/core/Log.h"
#include "game/shell/GoogleMobileAdsManager.h"

GoogleMobileAdsManager* GoogleMobileAdsManager::Instance() {
    return nullptr;
}
void GoogleMobileAdsManager::RequestInterstitial() {
    eng::Log("GoogleMobileAdsManager::RequestInterstitial(): not built yet");
}
void GoogleMobileAdsManager::ShowInterstitial(InterstitialCallback OnComplete) {
    eng::Log("GoogleMobileAdsManager::ShowInterstitial(): not built yet");
    if (OnComplete) OnComplete(InterstitialEvent::FAILED);
}
