#pragma once
// The advertising SDK as the game's ad manager sees it: banners, interstitials and the one
// shared rewarded-video object, each reporting through events. Events are raised on the main
// thread, in the Poll phase of a later frame than the call that caused them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace eng {

// A request with nothing in it: no keywords, no test devices, no targeting.
struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
};

enum class AdSize { Banner };  // the standard 320 x 50 banner
enum class AdPosition { Bottom, Top };

// A rectangle on the screen: pixels from the bottom-left corner.
struct AdRect {
    float x = 0, y = 0, width = 0, height = 0;
    // Edges count as inside.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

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

    // Pixels of the strip a bottom banner of `size` takes across a screen of this size,
    // whether or not one shows right now: screens keep their controls above it. By default
    // the standard banner's 50 units at AdScale.
    virtual float BannerHeight(AdSize size, int screenWidth, int screenHeight) const;
    // Pixels per ad unit on a screen of this size: its shorter side over 480, at least 1 (a
    // phone's density, roughly).
    static float AdScale(int screenWidth, int screenHeight);
    static constexpr float kBannerUnitsWide = 320, kBannerUnitsHigh = 50;

    // The run's network; when none was provided, a simulated one with its defaults.
    static AdNetwork& Current();
};

}  // namespace eng
