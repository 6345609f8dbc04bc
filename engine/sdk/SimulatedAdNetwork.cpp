#include "engine/sdk/SimulatedAdNetwork.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Random.h"

namespace eng {

namespace {
enum Format { kBanner, kInterstitial, kRewarded, kFormats };
constexpr const char* kFormatNames[kFormats] = {"banner", "interstitial", "rewarded"};

struct Clock {
    double time = 0;
    int64_t frame = 0;
};
Clock Now() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return {};
    return {e->time().time, e->time().frameCount};
}

void TraceAd(int format, const std::string& unit, std::string_view event,
             std::string_view detail = {}) {
    TraceEvent t("ad");
    t.Add("format", kFormatNames[format]).Add("unit", unit).Add("event", event);
    if (!detail.empty()) t.Add("detail", detail);
    t.Emit();
}

class SimBanner;
class SimInterstitial;
class SimRewarded;
}  // namespace

struct SimulatedAdNetwork::State {
    struct Pending {
        double due;
        int64_t minFrame;
        uint64_t order;
        std::shared_ptr<void> keepAlive;  // the ad lives until its events are delivered
        std::function<void()> fire;
    };

    explicit State(const SimulatedAdConfig& c) : config(c), random(c.seed) {}

    void Schedule(std::shared_ptr<void> keep, double delay, std::function<void()> fire) {
        Clock c = Now();
        pending.push_back({c.time + std::max(0.0, delay), c.frame + 1, nextOrder++, std::move(keep),
                           std::move(fire)});
    }

    // Whether the next load of this kind fills.
    bool DrawFill(int format, const std::string& unit, std::string& why) {
        if (unit.empty()) {
            if (!warnedNoUnit[format]) {
                Log(std::string("SimulatedAdNetwork: ") + kFormatNames[format] +
                    " load without an ad unit id");
                warnedNoUnit[format] = true;
            }
            why = "no ad unit id";
            return false;
        }
        bool fill = true;
        switch (config.fill) {
            case AdFill::Always:
                fill = true;
                break;
            case AdFill::Never:
                fill = false;
                break;
            case AdFill::Alternate:
                fill = alternate[format]++ % 2 == 0;
                break;
            case AdFill::Random:
                fill = random.Range(0, 2) == 0;
                break;
        }
        if (!fill) why = "no fill";
        return fill;
    }

    SimulatedAdConfig config;
    Random random;
    std::vector<Pending> pending;
    uint64_t nextOrder = 0;
    uint64_t alternate[kFormats] = {};
    bool warnedNoUnit[kFormats] = {};
    std::vector<std::weak_ptr<SimBanner>> banners;
    std::weak_ptr<SimInterstitial> showingInterstitial;
    std::shared_ptr<SimRewarded> rewarded;
};

namespace {
using State = SimulatedAdNetwork::State;

class SimBanner : public BannerAd, public std::enable_shared_from_this<SimBanner> {
  public:
    SimBanner(std::weak_ptr<State> s, std::string unit)
        : state_(std::move(s)), unit_(std::move(unit)) {}

    void LoadAd(const AdRequest&) override {
        auto s = state_.lock();
        if (!s || destroyed_) return;
        TraceAd(kBanner, unit_, "load");
        std::string why;
        bool fill = s->DrawFill(kBanner, unit_, why);
        auto self = shared_from_this();
        s->Schedule(self, s->config.latencySeconds, [this, fill, why] {
            if (destroyed_) return;
            if (fill) {
                loaded_ = true;
                TraceAd(kBanner, unit_, "loaded");
                OnAdLoaded.Raise();
            } else {
                TraceAd(kBanner, unit_, "failed", why);
                OnAdFailedToLoad.Raise(why);
            }
        });
    }
    void Show() override {
        if (destroyed_) return;
        shown_ = true;
        TraceAd(kBanner, unit_, "show");
    }
    void Hide() override {
        if (destroyed_) return;
        shown_ = false;
        TraceAd(kBanner, unit_, "hide");
    }
    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        shown_ = loaded_ = false;
        TraceAd(kBanner, unit_, "destroy");
    }
    bool Visible() const { return shown_ && loaded_ && !destroyed_; }

  private:
    std::weak_ptr<State> state_;
    std::string unit_;
    bool shown_ = false, loaded_ = false, destroyed_ = false;
};

class SimInterstitial : public InterstitialAd,
                        public std::enable_shared_from_this<SimInterstitial> {
  public:
    SimInterstitial(std::weak_ptr<State> s, std::string unit)
        : state_(std::move(s)), unit_(std::move(unit)) {}

    void LoadAd(const AdRequest&) override {
        auto s = state_.lock();
        if (!s || destroyed_) return;
        TraceAd(kInterstitial, unit_, "load");
        std::string why;
        bool fill = s->DrawFill(kInterstitial, unit_, why);
        s->Schedule(shared_from_this(), s->config.latencySeconds, [this, fill, why] {
            if (destroyed_) return;
            if (fill) {
                loaded_ = true;
                TraceAd(kInterstitial, unit_, "loaded");
                OnAdLoaded.Raise();
            } else {
                TraceAd(kInterstitial, unit_, "failed", why);
                OnAdFailedToLoad.Raise(why);
            }
        });
    }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    void Show() override {
        auto s = state_.lock();
        if (!s || destroyed_) return;
        if (!loaded_ || showing_) {
            TraceAd(kInterstitial, unit_, "show-refused", showing_ ? "showing" : "not loaded");
            return;
        }
        showing_ = true;
        s->showingInterstitial = weak_from_this();
        TraceAd(kInterstitial, unit_, "show");
        s->Schedule(shared_from_this(), 0, [this] {
            if (destroyed_ || !showing_) return;
            TraceAd(kInterstitial, unit_, "opening");
            OnAdOpening.Raise();
            auto st = state_.lock();
            if (st && st->config.closeAfterSeconds >= 0)
                st->Schedule(shared_from_this(), st->config.closeAfterSeconds, [this] { Close(); });
        });
    }
    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        loaded_ = showing_ = false;
        TraceAd(kInterstitial, unit_, "destroy");
    }
    bool Showing() const { return showing_ && !destroyed_; }
    // The close control: the event follows in the next Poll.
    void RequestClose() {
        auto s = state_.lock();
        if (!s || !Showing() || closing_) return;
        closing_ = true;
        s->Schedule(shared_from_this(), 0, [this] { Close(); });
    }

  private:
    void Close() {
        if (destroyed_ || !showing_) return;
        showing_ = loaded_ = closing_ = false;
        TraceAd(kInterstitial, unit_, "closed");
        OnAdClosed.Raise();
    }

    std::weak_ptr<State> state_;
    std::string unit_;
    bool loaded_ = false, showing_ = false, closing_ = false, destroyed_ = false;
};

class SimRewarded : public RewardedVideoAd, public std::enable_shared_from_this<SimRewarded> {
  public:
    explicit SimRewarded(std::weak_ptr<State> s) : state_(std::move(s)) {}

    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        auto s = state_.lock();
        if (!s) return;
        unit_ = adUnitId;
        TraceAd(kRewarded, unit_, "load");
        std::string why;
        bool fill = s->DrawFill(kRewarded, unit_, why);
        s->Schedule(shared_from_this(), s->config.latencySeconds, [this, fill, why] {
            if (fill) {
                loaded_ = true;
                TraceAd(kRewarded, unit_, "loaded");
                OnAdLoaded.Raise();
            } else {
                TraceAd(kRewarded, unit_, "failed", why);
                OnAdFailedToLoad.Raise(why);
            }
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        auto s = state_.lock();
        if (!s) return;
        if (!loaded_ || showing_) {
            TraceAd(kRewarded, unit_, "show-refused", showing_ ? "showing" : "not loaded");
            return;
        }
        showing_ = true;
        TraceAd(kRewarded, unit_, "show");
        auto self = shared_from_this();
        const float video = s->config.videoSeconds;
        // Each step schedules the next, so each lands in its own later frame.
        s->Schedule(self, 0, [this, video] {
            TraceAd(kRewarded, unit_, "opening");
            OnAdOpening.Raise();
            Then(0, [this, video] {
                TraceAd(kRewarded, unit_, "started");
                OnAdStarted.Raise();
                Then(video, [this] {
                    TraceAd(kRewarded, unit_, "rewarded");
                    OnAdRewarded.Raise(AdReward{"coins", 1});
                    Then(0, [this] {
                        showing_ = loaded_ = false;
                        TraceAd(kRewarded, unit_, "closed");
                        OnAdClosed.Raise();
                    });
                });
            });
        });
    }
    bool Showing() const { return showing_; }
    void Leave() {
        if (!showing_) return;
        Then(0, [this] {
            TraceAd(kRewarded, unit_, "left-application");
            OnAdLeavingApplication.Raise();
        });
    }

  private:
    void Then(double delay, std::function<void()> fn) {
        if (auto s = state_.lock()) s->Schedule(shared_from_this(), delay, std::move(fn));
    }

    std::weak_ptr<State> state_;
    std::string unit_;
    bool loaded_ = false, showing_ = false;
};
}  // namespace

bool ParseAdFill(std::string_view text, AdFill& out) {
    if (text == "always")
        out = AdFill::Always;
    else if (text == "never")
        out = AdFill::Never;
    else if (text == "alternate")
        out = AdFill::Alternate;
    else if (text == "random")
        out = AdFill::Random;
    else
        return false;
    return true;
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig config)
    : state_(std::make_shared<State>(config)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // Pending events keep their ads alive; let them go without firing.
    state_->pending.clear();
}

std::shared_ptr<BannerAd> SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, AdSize,
                                                           AdPosition) {
    auto b = std::make_shared<SimBanner>(state_, adUnitId);
    TraceAd(kBanner, adUnitId, "create");
    std::erase_if(state_->banners, [](const auto& w) { return w.expired(); });
    state_->banners.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(
    const std::string& adUnitId) {
    TraceAd(kInterstitial, adUnitId, "create");
    return std::make_shared<SimInterstitial>(state_, adUnitId);
}

std::shared_ptr<RewardedVideoAd> SimulatedAdNetwork::RewardedVideo() {
    if (!state_->rewarded) state_->rewarded = std::make_shared<SimRewarded>(state_);
    return state_->rewarded;
}

void SimulatedAdNetwork::Poll() {
    const Clock c = Now();
    constexpr double kEpsilon = 1e-6;  // float frame times sum a hair short of round values
    std::vector<State::Pending> due;
    auto& pending = state_->pending;
    for (size_t i = 0; i < pending.size();) {
        if (pending[i].minFrame <= c.frame && pending[i].due <= c.time + kEpsilon) {
            due.push_back(std::move(pending[i]));
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    std::sort(due.begin(), due.end(), [](const State::Pending& a, const State::Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Handlers may schedule more; those wait for a later frame.
    for (State::Pending& p : due)
        p.fire();
}

bool SimulatedAdNetwork::BannerVisible() const {
    for (const auto& w : state_->banners)
        if (auto b = w.lock(); b && b->Visible()) return true;
    return false;
}

bool SimulatedAdNetwork::InterstitialShowing() const {
    auto i = state_->showingInterstitial.lock();
    return i && i->Showing();
}

bool SimulatedAdNetwork::RewardedVideoShowing() const {
    return state_->rewarded && state_->rewarded->Showing();
}

void SimulatedAdNetwork::CloseInterstitial() {
    if (auto i = state_->showingInterstitial.lock()) i->RequestClose();
}

void SimulatedAdNetwork::LeaveApplication() {
    if (state_->rewarded) state_->rewarded->Leave();
}

size_t SimulatedAdNetwork::PendingEvents() const {
    return state_->pending.size();
}

AdNetwork& AdNetwork::Current() {
    return CurrentService<AdNetwork, SimulatedAdNetwork>();
}

}  // namespace eng
