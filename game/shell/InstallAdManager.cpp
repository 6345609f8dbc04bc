/*
 * Creates the ad manager on demand, with its ad units and load bound filled in before its creation
 * call runs.
 */
#include "game/shell/InstallAdManager.h"

void SetDesignerAdValues(GoogleMobileAdsManager& m) {
    m.IOSBannerAdUnitID = "grinder-safety-ios-banner";
    m.IOSRewardedVideoAdUnitID = "grinder-safety-ios-rewarded";
    m.IOSInterstitialVideoAdUnitID = "grinder-safety-ios-interstitial";
    m.AndroidBannerAdUnitID = "grinder-safety-android-banner";
    m.AndroidRewardedVideoAdUnitID = "grinder-safety-android-rewarded";
    m.AndroidInterstitialVideoAdUnitID = "grinder-safety-android-interstitial";
    // One load and up to two more after failures.
    m.loadAttempts = 3;
}

GoogleMobileAdsManager* InstallAdManager(eng::Scene& scene, eng::SceneObject* preloader) {
    // An existing manager is returned as it is: its values stay, and the preloader passed here is
    // not used.
    if (GoogleMobileAdsManager* existing = GoogleMobileAdsManager::Instance()) return existing;
    // Built in a scope so that the manager's creation call sees its finished values.
    eng::BuildScope build(scene);
    eng::SceneObject* go = scene.CreateObject("GoogleMobileAdsManager");
    auto* manager = go->Add<GoogleMobileAdsManager>();
    SetDesignerAdValues(*manager);
    manager->preloader = preloader;
    return manager;
}
