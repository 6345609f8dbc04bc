#pragma once
// The game's one wrapper over the advertising network: a banner at the bottom for the whole
// run, interstitials loaded ahead and shown on request, and a rewarded video with a bounded
// number of load attempts. Callers hear about an ad through the callback of their last show
// request. The preloader (a waiting indicator a caller shows before asking for an ad) is
// hidden by the first event that answers: loaded, opened, closed, rewarded or failed.
//
// Only the current ad drives the manager: an interstitial or banner it replaces is destroyed
// and unsubscribed, so a late event of an old ad can neither show, clear nor destroy the new
// one. One manager for the program: the first one created keeps the instance and survives
// scene changes; a later one removes its own object at once.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SharedInstance.h"
#include "game/shell/AdEvents.h"

namespace eng {
class BannerAd;
class InterstitialAd;
class RewardedVideoAd;
}  // namespace eng

class GoogleMobileAdsManager : public eng::Behaviour {
  public:
    // Ad unit ids; the iOS ones are read on iOS, the Android ones everywhere else.
    std::string IOSBannerAdUnitID;
    std::string IOSRewardedVideoAdUnitID;
    std::string IOSInterstitialVideoAdUnitID;
    std::string AndroidBannerAdUnitID;
    std::string AndroidRewardedVideoAdUnitID;
    std::string AndroidInterstitialVideoAdUnitID;
    // The number of times reloading an ad will be attempted if it fails to load: the most
    // rewarded-video loads one ShowRewardedVideo makes (at least one).
    int32_t loadAttempts = 0;
    // Waiting indicator; may be empty.
    eng::Ref<eng::SceneObject> preloader;

    // The one manager, or null before it is created (or once it is gone).
    static GoogleMobileAdsManager* Instance();

    // Banner.
    void RequestBanner();
    void ShowBanner();
    // Hidden until the next ShowBanner, also when a load completes meanwhile.
    void HideBanner();
    // Destroys the banner; a later ShowBanner makes a new one.
    void DestroyBanner();

    // Interstitial.
    void RequestInterstitial();
    void ShowInterstitial(InterstitialCallback OnComplete);

    // Rewarded video.
    void RequestRewardBasedVideoAd();
    void ShowRewardedVideo(RewardedVideoCallback OnStatusChanged);
    // True from a ShowRewardedVideo that had to load until a video loads or the last
    // attempt fails.
    bool IsTryingToShowRewardedVideo() const { return showRewardedVideoWhenLoaded; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void OnBannerAdLoaded();
    void OnBannerAdFailedToLoad();
    void HandleInterstitialAdOpened();
    void HandleInterstitialAdLoaded();
    void HandleInterstitialAdFailedToLoad();
    void HandleInterstitialClosed();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // The ad unit ids of this platform.
    const std::string& BannerUnit() const;
    const std::string& InterstitialUnit() const;
    const std::string& RewardedVideoUnit() const;
    // Lets go of an ad this manager no longer wants: unsubscribed, then destroyed.
    void DropBanner();
    void DropInterstitial();
    void Report(InterstitialEvent e);
    void Report(RewardedVideoEvent e);
    void HidePreloader();

    int32_t currentLoadAttempts = 0;
    std::shared_ptr<eng::BannerAd> bannerView;
    std::shared_ptr<eng::InterstitialAd> interstitial;
    std::shared_ptr<eng::RewardedVideoAd> rewardBasedVideo;
    bool rewardBasedEventHandlersSet = false;
    bool showRewardedVideoWhenLoaded = false;
    bool showInterstitialWhenLoaded = false;
    InterstitialCallback interstitialCallback;
    RewardedVideoCallback rewardedVideoCallback;
    bool bannerHidden = false;          // HideBanner since the last ShowBanner
    bool rewardedVideoLoading = false;  // a load of the shared video is under way
    std::shared_ptr<eng::RewardedVideoAd> subscribedVideo;  // the object our handlers are on

    static eng::SharedInstance<GoogleMobileAdsManager> instance;
};
