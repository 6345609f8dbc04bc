#pragma once
// The advertising SDK as the game's ad manager sees it: banners, interstitials and the one
// shared rewarded-video object, each reporting through events. Events are raised on the main
// thread, in the Poll phase of a later frame than the call that caused them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

// A request with nothing in it: no keywords, no test devices, no targeting.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

enum class AdSize { Banner };  // the standard 320 x 50 banner
enum class AdPosition { Bottom, Top };

struct AdReward {
    std::string type;
    double amount = 0;
};

class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // Show and hide act on the visible banner; it is visible once shown and loaded.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;                          // once per successful load
    Event<const std::string&> OnAdFailedToLoad;  // once per failed load, with a reason
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    // True only between a successful load and the close; false once destroyed.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdOpening;
    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdClosed;
};

class RewardedVideoAd {
  public:
    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    // True only between a successful load and the close.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdStarted;
    Event<const AdReward&> OnAdRewarded;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    virtual AdRequest BuildDefaultRequest() { return {}; }
    // A new banner; nothing is shown before Show.
    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
    // A new, unloaded interstitial.
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    // The same shared object on every call.
    virtual std::shared_ptr<RewardedVideoAd> RewardedVideo() = 0;

    // The run's network; when none was provided, a simulated one with its defaults.
    static AdNetwork& Current();
};

}  // namespace eng
