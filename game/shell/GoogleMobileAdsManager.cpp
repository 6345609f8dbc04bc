/*
 * Runs a banner, an interstitial and a rewarded video on top of the network's ad objects. A
 * request gets an ad object, subscribes handlers with this manager as owner and starts a load; the
 * handlers then update the state flags and pass most outcomes through Report to the callback
 * stored last. Banner and interstitial objects are replaced whole, while the rewarded video's
 * handlers go on once and stay until the manager is destroyed. A show asked for too early is kept
 * in a flag, which the loaded handler uses up.
 */
#include "game/shell/GoogleMobileAdsManager.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdNetwork.h"

eng::SharedInstance<GoogleMobileAdsManager> GoogleMobileAdsManager::instance;

GoogleMobileAdsManager* GoogleMobileAdsManager::Instance() {
    return instance.Get();
}

// ---- life ----

void GoogleMobileAdsManager::OnCreated() {
    if (!instance.Claim(this, eng::SharedRule::FirstWins)) {
        // A later scene brought its own manager: the first one keeps the banner and the ads.
        sceneObject().scene().Destroy(&sceneObject());
        return;
    }
    sceneObject().KeepAcrossScenes();
    // The banner unit id is read during this call, so the ids must be filled in before the object
    // is created.
    ShowBanner();
}

void GoogleMobileAdsManager::OnDestroyed() {
    // Nothing of ours may run once we are gone, and nothing we made stays on screen.
    DropBanner();
    DropInterstitial();
    // Goes through subscribedVideo because rewardBasedVideo is let go after a reward or a close,
    // while the handlers are still attached.
    if (subscribedVideo) {
        subscribedVideo->OnAdLoaded.RemoveOwner(this);
        subscribedVideo->OnAdFailedToLoad.RemoveOwner(this);
        subscribedVideo->OnAdOpening.RemoveOwner(this);
        subscribedVideo->OnAdStarted.RemoveOwner(this);
        subscribedVideo->OnAdRewarded.RemoveOwner(this);
        subscribedVideo->OnAdClosed.RemoveOwner(this);
        subscribedVideo->OnAdLeavingApplication.RemoveOwner(this);
        subscribedVideo.reset();
    }
    rewardBasedVideo.reset();
    instance.Release(this);
}

const std::string& GoogleMobileAdsManager::BannerUnit() const {
    return eng::Platform::Kind() == eng::PlatformKind::IOS ? IOSBannerAdUnitID
                                                           : AndroidBannerAdUnitID;
}
const std::string& GoogleMobileAdsManager::InterstitialUnit() const {
    return eng::Platform::Kind() == eng::PlatformKind::IOS ? IOSInterstitialVideoAdUnitID
                                                           : AndroidInterstitialVideoAdUnitID;
}
const std::string& GoogleMobileAdsManager::RewardedVideoUnit() const {
    return eng::Platform::Kind() == eng::PlatformKind::IOS ? IOSRewardedVideoAdUnitID
                                                           : AndroidRewardedVideoAdUnitID;
}

void GoogleMobileAdsManager::HidePreloader() {
    if (preloader) preloader->SetShown(false);
}

// Callbacks are copied before the call: one may ask for another ad and replace itself.
void GoogleMobileAdsManager::Report(InterstitialEvent e) {
    // Hidden before the callback runs, so a callback that shows the indicator again for its next
    // ad keeps it visible.
    HidePreloader();
    InterstitialCallback callback = interstitialCallback;
    if (callback) callback(e);
}
void GoogleMobileAdsManager::Report(RewardedVideoEvent e) {
    HidePreloader();
    RewardedVideoCallback callback = rewardedVideoCallback;
    if (callback) callback(e);
}

// ---- banner ----

void GoogleMobileAdsManager::RequestBanner() {
    DropBanner();
    eng::AdNetwork& network = eng::AdNetwork::Current();
    bannerView = network.CreateBanner(BannerUnit(), eng::AdSize::Banner, eng::AdPosition::Bottom);
    if (!bannerView) return;
    // Both handlers are attached before LoadAd, so an outcome reported straight from that call is
    // heard too.
    bannerView->OnAdFailedToLoad.Add([this](const std::string&) { OnBannerAdFailedToLoad(); },
                                     this);
    bannerView->OnAdLoaded.Add([this] { OnBannerAdLoaded(); }, this);
    bannerView->LoadAd(network.BuildDefaultRequest());
}

void GoogleMobileAdsManager::ShowBanner() {
    // Cleared before the request, because OnBannerAdLoaded shows nothing while the flag is set.
    bannerHidden = false;
    if (!bannerView) RequestBanner();
    if (bannerView) bannerView->Show();
}

void GoogleMobileAdsManager::HideBanner() {
    // Set even when there is no banner: one made by RequestBanner afterwards then stays unshown
    // when its load completes.
    bannerHidden = true;
    if (bannerView) bannerView->Hide();
}

void GoogleMobileAdsManager::DestroyBanner() {
    DropBanner();
}

void GoogleMobileAdsManager::DropBanner() {
    if (!bannerView) return;
    // Unsubscribing comes before Destroy, so an event raised by the destruction itself cannot come
    // back into this manager.
    bannerView->OnAdLoaded.RemoveOwner(this);
    bannerView->OnAdFailedToLoad.RemoveOwner(this);
    bannerView->Destroy();
    bannerView.reset();
}

void GoogleMobileAdsManager::OnBannerAdLoaded() {
    if (bannerView && !bannerHidden) bannerView->Show();
}

void GoogleMobileAdsManager::OnBannerAdFailedToLoad() {
    // The banner simply does not appear.
}

// ---- interstitial ----

void GoogleMobileAdsManager::RequestInterstitial() {
    // A new request discards the previous interstitial even if it was loaded and never shown.
    DropInterstitial();
    eng::AdNetwork& network = eng::AdNetwork::Current();
    interstitial = network.CreateInterstitial(InterstitialUnit());
    if (!interstitial) return;
    interstitial->OnAdOpening.Add([this] { HandleInterstitialAdOpened(); }, this);
    interstitial->OnAdLoaded.Add([this] { HandleInterstitialAdLoaded(); }, this);
    interstitial->OnAdFailedToLoad.Add(
        [this](const std::string&) { HandleInterstitialAdFailedToLoad(); }, this);
    interstitial->OnAdClosed.Add([this] { HandleInterstitialClosed(); }, this);
    interstitial->LoadAd(network.BuildDefaultRequest());
}

void GoogleMobileAdsManager::DropInterstitial() {
    if (!interstitial) return;
    interstitial->OnAdOpening.RemoveOwner(this);
    interstitial->OnAdLoaded.RemoveOwner(this);
    interstitial->OnAdFailedToLoad.RemoveOwner(this);
    interstitial->OnAdClosed.RemoveOwner(this);
    interstitial->Destroy();
    interstitial.reset();
}

void GoogleMobileAdsManager::ShowInterstitial(InterstitialCallback OnComplete) {
    // Replaces the earlier caller's callback at once; events still to come from an ad already on
    // screen go to the new one.
    interstitialCallback = std::move(OnComplete);
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    // Set before the request, so that a load completing inside it already finds the show asked
    // for.
    showInterstitialWhenLoaded = true;
    RequestInterstitial();
}

void GoogleMobileAdsManager::HandleInterstitialAdLoaded() {
    // The show is asked for before the callback hears LOADED.
    if (showInterstitialWhenLoaded && interstitial && interstitial->IsLoaded())
        interstitial->Show();
    // Cleared before Report: a callback that calls ShowInterstitial sets the flag afresh, and
    // clearing it afterwards would lose that request.
    showInterstitialWhenLoaded = false;
    Report(InterstitialEvent::LOADED);
}

void GoogleMobileAdsManager::HandleInterstitialAdOpened() {
    Report(InterstitialEvent::OPENED);
}

void GoogleMobileAdsManager::HandleInterstitialAdFailedToLoad() {
    // No retry; a show asked for stays asked for, so the next load that succeeds shows.
    Report(InterstitialEvent::FAILED);
}

void GoogleMobileAdsManager::HandleInterstitialClosed() {
    // Destroyed but kept: the next ShowInterstitial finds it not loaded and requests anew.
    if (interstitial) interstitial->Destroy();
    // Reported last, with the old ad already destroyed, so a callback may ask for the next
    // interstitial from here.
    Report(InterstitialEvent::CLOSED);
}

// ---- rewarded video ----

void GoogleMobileAdsManager::ShowRewardedVideo(RewardedVideoCallback OnStatusChanged) {
    rewardedVideoCallback = std::move(OnStatusChanged);
    // The count starts again for each show request, so when an earlier load is still running, its
    // failure counts as this request's first.
    currentLoadAttempts = 0;
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        rewardBasedVideo->Show();
        showRewardedVideoWhenLoaded = false;
        return;
    }
    showRewardedVideoWhenLoaded = true;
    // A load already under way serves this request; its outcome is this request's first.
    if (!rewardedVideoLoading) RequestRewardBasedVideoAd();
}

void GoogleMobileAdsManager::RequestRewardBasedVideoAd() {
    eng::AdNetwork& network = eng::AdNetwork::Current();
    rewardBasedVideo = network.RewardedVideo();
    if (!rewardBasedVideo) return;
    // Attached a single time, since a second round on the same object would run each handler twice
    // per event. The flag is separate from rewardBasedVideo, which is emptied and fetched again
    // between videos.
    if (!rewardBasedEventHandlersSet) {
        eng::RewardedVideoAd& v = *rewardBasedVideo;
        v.OnAdLoaded.Add([this] { HandleRewardBasedVideoLoaded(); }, this);
        v.OnAdFailedToLoad.Add([this](const std::string&) { HandleRewardBasedVideoFailedToLoad(); },
                               this);
        v.OnAdOpening.Add([this] { HandleRewardBasedVideoOpened(); }, this);
        v.OnAdStarted.Add([this] { HandleRewardBasedVideoStarted(); }, this);
        v.OnAdRewarded.Add([this](const eng::AdReward&) { HandleRewardBasedVideoRewarded(); },
                           this);
        v.OnAdClosed.Add([this] { HandleRewardBasedVideoClosed(); }, this);
        v.OnAdLeavingApplication.Add([this] { HandleRewardBasedVideoLeftApplication(); }, this);
        rewardBasedEventHandlersSet = true;
        subscribedVideo = rewardBasedVideo;
    }
    // Set before LoadAd: if the load answered inside the call, setting it afterwards would leave
    // the flag true with nothing under way, and later shows would wait for a load that never
    // comes.
    rewardedVideoLoading = true;
    rewardBasedVideo->LoadAd(network.BuildDefaultRequest(), RewardedVideoUnit());
}

void GoogleMobileAdsManager::HandleRewardBasedVideoLoaded() {
    rewardedVideoLoading = false;
    if (showRewardedVideoWhenLoaded && rewardBasedVideo && rewardBasedVideo->IsLoaded())
        rewardBasedVideo->Show();
    showRewardedVideoWhenLoaded = false;
}

void GoogleMobileAdsManager::HandleRewardBasedVideoFailedToLoad() {
    rewardedVideoLoading = false;
    ++currentLoadAttempts;
    // With loadAttempts at 3, the first and second failures load again and the third is reported;
    // with 0 or 1 the first failure is already the last. The caller hears nothing of the failures
    // in between, and the show request stays set through them.
    if (currentLoadAttempts < loadAttempts) {
        RequestRewardBasedVideoAd();
        return;
    }
    // The last attempt: nothing is being tried any more.
    showRewardedVideoWhenLoaded = false;
    Report(RewardedVideoEvent::FAILED);
}

void GoogleMobileAdsManager::HandleRewardBasedVideoOpened() {
    Report(RewardedVideoEvent::OPENED);
}

void GoogleMobileAdsManager::HandleRewardBasedVideoStarted() {}

void GoogleMobileAdsManager::HandleRewardBasedVideoRewarded() {
    // Let go before the report, so a callback asking for another video fetches and loads anew
    // instead of finding this one. subscribedVideo still holds the object, so it outlives its own
    // event.
    rewardBasedVideo.reset();
    Report(RewardedVideoEvent::REWARDED);
}

void GoogleMobileAdsManager::HandleRewardBasedVideoClosed() {
    // Repeated here because a video can be closed without a reward.
    rewardBasedVideo.reset();
    Report(RewardedVideoEvent::CLOSED);
}

void GoogleMobileAdsManager::HandleRewardBasedVideoLeftApplication() {}
