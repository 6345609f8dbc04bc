#pragma once
// The default ad network: no servers, just believable behaviour. Loads succeed or fail after
// a configurable latency (game time) by a fill rule; events arrive on the main thread, in the
// Poll phase of a later frame. A shown interstitial stays open until it is closed: by the
// window's close control (CloseInterstitial) or, headless, after a set time. A shown rewarded
// video reports opening, started, rewarded, then closed. The window build draws the banner
// and the interstitial from the state queries below; everything also goes to the trace.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/platform/Services.h"
#include "engine/sdk/AdNetwork.h"

namespace eng {

enum class AdFill { Always, Never, Alternate, Random };
// "always", "never", "alternate" (fill, fail, fill, ... per kind of ad) or "random".
bool ParseAdFill(std::string_view text, AdFill& out);

struct SimulatedAdConfig {
    float latencySeconds = 0.5f;
    AdFill fill = AdFill::Always;
    uint64_t seed = 0;  // for AdFill::Random
    // Seconds an interstitial stays open before it closes by itself; below 0 it waits for
    // CloseInterstitial (the window's close control).
    float closeAfterSeconds = -1;
    float videoSeconds = 2.0f;  // from started to rewarded
};

class SimulatedAdNetwork : public AdNetwork, public PolledService {
  public:
    explicit SimulatedAdNetwork(SimulatedAdConfig config = {});
    ~SimulatedAdNetwork() override;

    std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardedVideoAd> RewardedVideo() override;
    void Poll() override;

    // State for the window build and tests.
    bool BannerVisible() const;
    bool InterstitialShowing() const;
    bool RewardedVideoShowing() const;
    // The close control of the open interstitial was pressed.
    void CloseInterstitial();
    // The player followed the showing rewarded video's link.
    void LeaveApplication();
    size_t PendingEvents() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace eng
