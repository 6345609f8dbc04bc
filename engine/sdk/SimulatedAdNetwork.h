#pragma once
// The default ad network: no servers, just believable behaviour. Loads succeed or fail after
// a configurable latency (game time) by a fill rule; events arrive on the main thread, in the
// Poll phase of a later frame. A shown interstitial stays open until it is closed: by its close
// control or, headless, after a set time. A shown rewarded video reports opening, started,
// rewarded, then closed; its close control ends it early, without the reward.
//
// On screen (SimulatedAdLayout) the banner is a strip across the bottom and the interstitial
// and the rewarded video cover everything; the window build draws them from the state queries
// below. Like a phone's ad views they sit over the game: while a full-screen ad shows it takes
// every press, touch and key (the back key closes an interstitial), and a press on the banner
// strip is the banner's. Everything also goes to the trace.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/platform/Services.h"
#include "engine/render/Texture.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Text.h"

namespace eng {

enum class AdFill { Always, Never, Alternate, Random };
// "always", "never", "alternate" (fill, fail, fill, ... per kind of ad) or "random".
bool ParseAdFill(std::string_view text, AdFill& out);

// Where the simulated ads sit on a screen of `width` x `height` pixels.
struct SimulatedAdLayout {
    AdRect screen;        // the whole screen: a full-screen ad
    AdRect bannerStrip;   // across the bottom, AdNetwork::BannerHeight high
    AdRect banner;        // the 320 x 50 ad itself, centred in the strip
    AdRect closeControl;  // top right of a full-screen ad
    AdRect videoLink;     // the rewarded video's link to the advertiser
    AdRect videoBar;      // the rewarded video's progress bar
    static SimulatedAdLayout For(int width, int height);
};

struct SimulatedAdConfig {
    float latencySeconds = 0.5f;
    AdFill fill = AdFill::Always;
    uint64_t seed = 0;  // for AdFill::Random
    // Seconds an interstitial stays open before it closes by itself; below 0 it waits for
    // CloseInterstitial (the window's close control).
    float closeAfterSeconds = -1;
    float videoSeconds = 2.0f;  // from started to rewarded
};

class SimulatedAdNetwork : public AdNetwork, public PolledService, public InputTakingService {
  public:
    explicit SimulatedAdNetwork(SimulatedAdConfig config = {});
    ~SimulatedAdNetwork() override;

    std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardedVideoAd> RewardedVideo() override;
    void Poll() override;
    void TakeInput(InputFrame& frame) override;

    // State for the window build and tests.
    bool BannerVisible() const;
    bool InterstitialShowing() const;
    bool RewardedVideoShowing() const;
    // How far the showing rewarded video has played, 0 to 1.
    float RewardedVideoProgress() const;
    // The close control of the open interstitial was pressed.
    void CloseInterstitial();
    // The close control of the showing rewarded video was pressed: it closes unrewarded
    // unless the reward came already.
    void CloseRewardedVideo();
    // The player followed the showing rewarded video's link.
    void LeaveApplication();
    size_t PendingEvents() const;

    // What the ads show, set by the game: a house advertisement (a picture for the banner and
    // one for a full-screen ad) and the label that says it is an ad, its text and style taken
    // from a label the game keeps in the player's language. Unset: plain blocks.
    struct HouseAd {
        std::shared_ptr<const Texture> banner, card;
        Ref<ui::Text> label;
    };
    HouseAd houseAd;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace eng
