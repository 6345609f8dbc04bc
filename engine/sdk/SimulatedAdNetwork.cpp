/*
 * Plays banner, interstitial and rewarded video ads without a real ad service, delivering their
 * events later than the calls that caused them. Each load draws its outcome and queues an event in
 * the shared State; Poll fires the events whose game time and frame have come, and a handler or a
 * later step may queue more. Show marks an ad as up at once, and from then on TakeInput removes
 * from the input frame what belongs to the ad, using the rectangles from SimulatedAdLayout::For.
 * Ads refer to State weakly, while a queued event holds its ad strongly until it is delivered or
 * dropped.
 */
#include "engine/sdk/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Random.h"

namespace eng {

namespace {
// The values index the per-format arrays, so kFormats must stay last: it is their length, and
// kFormatNames must keep the same order.
enum Format { kBanner, kInterstitial, kRewarded, kFormats };
constexpr const char* kFormatNames[kFormats] = {"banner", "interstitial", "rewarded"};

struct Clock {
    double time = 0;
    int64_t frame = 0;
};
// Without an engine both values are 0. An event scheduled then has minFrame 1, which frame 0 does
// not reach, so it stays queued.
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

// Declared ahead because State holds pointers to these classes, while their bodies need State to
// be complete.
class SimBanner;
class SimInterstitial;
class SimRewarded;
}  // namespace

struct SimulatedAdNetwork::State {
    struct Pending {
        // Both due and minFrame must be reached before the event fires; order settles ties between
        // equal due times.
        double due;
        int64_t minFrame;
        uint64_t order;
        std::shared_ptr<void> keepAlive;  // the ad lives until its events are delivered
        std::function<void()> fire;
    };

    explicit State(const SimulatedAdConfig& c) : config(c), random(c.seed) {}

    // A negative delay counts as 0. minFrame is the next frame, so even a zero delay does not fire
    // in the frame that asked for it: at time 10.0 in frame 600, a latency of 0.5 gives due 10.5
    // and minFrame 601. `fire` may capture a bare `this` because `keep` holds the ad as long as
    // the entry exists.
    void Schedule(std::shared_ptr<void> keep, double delay, std::function<void()> fire) {
        Clock c = Now();
        pending.push_back({c.time + std::max(0.0, delay), c.frame + 1, nextOrder++, std::move(keep),
                           std::move(fire)});
    }

    // Whether the next load of this kind fills.
    bool DrawFill(int format, const std::string& unit, std::string& why) {
        // Checked before the fill mode, so a load without a unit fails even under AdFill::Always
        // and does not use up a turn of Alternate. The log line is written once per format; later
        // loads fail without logging again.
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
                // Each format has its own counter, shared by all its units: count 0 fills, 1 does
                // not, 2 fills, so the first load succeeds.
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
    // Weak, so a banner lives only as long as its creator or a queued event holds it; expired
    // entries are skipped when read and removed by the next CreateBanner.
    std::vector<std::weak_ptr<SimBanner>> banners;
    std::weak_ptr<SimInterstitial> showingInterstitial;
    // Strong, since RewardedVideo hands out this same object again even after callers have let go
    // of it.
    std::shared_ptr<SimRewarded> rewarded;
    // Presses that landed on an ad stay the ad's until they end.
    bool mouseTaken = false;
    std::vector<int> touchesTaken;
};

namespace {
using State = SimulatedAdNetwork::State;

class SimBanner : public BannerAd, public std::enable_shared_from_this<SimBanner> {
  public:
    // The reference is weak so that an ad does not keep State alive; once the network is gone the
    // lock fails and LoadAd does nothing.
    SimBanner(std::weak_ptr<State> s, std::string unit)
        : state_(std::move(s)), unit_(std::move(unit)) {}

    void LoadAd(const AdRequest&) override {
        auto s = state_.lock();
        if (!s || destroyed_) return;
        TraceAd(kBanner, unit_, "load");
        std::string why;
        // The outcome is fixed at the call, not at delivery, so Alternate follows the order of the
        // LoadAd calls whatever the latency.
        bool fill = s->DrawFill(kBanner, unit_, why);
        auto self = shared_from_this();
        s->Schedule(self, s->config.latencySeconds, [this, fill, why] {
            // Destroy may have run while the event waited. The queue still keeps the object alive,
            // but its handlers must hear nothing more.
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
    // Show and the load may come in either order; the banner counts as visible once both have
    // happened, until Hide or Destroy.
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
                // Set before the handlers run, so that one calling Show from OnAdLoaded is
                // accepted rather than refused.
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
        // One load allows one show: Close clears loaded_, so a further Show without another LoadAd
        // is traced as refused and raises no event.
        if (!loaded_ || showing_) {
            TraceAd(kInterstitial, unit_, "show-refused", showing_ ? "showing" : "not loaded");
            return;
        }
        // Set now although the opening event comes later, so that TakeInput holds back input at
        // once and a second Show is refused.
        showing_ = true;
        s->showingInterstitial = weak_from_this();
        TraceAd(kInterstitial, unit_, "show");
        s->Schedule(shared_from_this(), 0, [this] {
            if (destroyed_ || !showing_) return;
            TraceAd(kInterstitial, unit_, "opening");
            OnAdOpening.Raise();
            auto st = state_.lock();
            // A negative closeAfterSeconds means no timer: the ad stays up until RequestClose or
            // Destroy. The time counts from the opening event, not from Show. State is locked
            // afresh because capturing `s` in the event would make State own itself through its
            // own queue.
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
        // closing_ keeps repeated presses from queueing a second close for the same showing.
        if (!s || !Showing() || closing_) return;
        closing_ = true;
        s->Schedule(shared_from_this(), 0, [this] { Close(); });
    }

  private:
    void Close() {
        if (destroyed_ || !showing_) return;
        // Cleared before raising, so an OnAdClosed handler finds the ad down and can load the next
        // one.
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
        // One object serves every unit, so traces from here on carry the unit of the latest load.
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
    // With Show in frame 100, opening comes in frame 101 at the earliest and started in 102. The
    // reward follows videoSeconds later, in 103 at the soonest even for a zero-length video, and
    // the close in a frame after that.
    void Show() override {
        auto s = state_.lock();
        if (!s) return;
        if (!loaded_ || showing_) {
            TraceAd(kRewarded, unit_, "show-refused", showing_ ? "showing" : "not loaded");
            return;
        }
        showing_ = true;
        // -1 marks a play whose video has not begun; Progress gives 0 for it.
        startedAt_ = -1;
        // Steps left over from an earlier play compare their copy of this number with play_ and
        // stop. showing_ alone could not tell them apart once a new Show had set it again.
        const uint64_t play = ++play_;
        TraceAd(kRewarded, unit_, "show");
        video_ = s->config.videoSeconds;
        // Each step schedules the next, so each lands in its own later frame. A step of a play
        // that was closed early does nothing.
        Then(0, [this, play] {
            if (!Playing(play)) return;
            TraceAd(kRewarded, unit_, "opening");
            OnAdOpening.Raise();
            Then(0, [this, play] {
                if (!Playing(play)) return;
                startedAt_ = Now().time;
                TraceAd(kRewarded, unit_, "started");
                OnAdStarted.Raise();
                Then(video_, [this, play] {
                    if (!Playing(play)) return;
                    TraceAd(kRewarded, unit_, "rewarded");
                    // Raised while the ad is still showing, so a play closed before this point
                    // ends with OnAdClosed and no reward.
                    OnAdRewarded.Raise(AdReward{"coins", 1});
                    Then(0, [this, play] {
                        if (Playing(play)) Finish();
                    });
                });
            });
        });
    }
    bool Showing() const { return showing_; }
    // A 30-second video started at time 12 gives (19.5 - 12) / 30 = 0.25 at time 19.5. A length of
    // zero or less counts as complete, which also avoids the division; the clamp covers the time
    // between the video's end and the close.
    float Progress() const {
        if (!showing_ || startedAt_ < 0) return 0;
        if (video_ <= 0) return 1;
        return Clamp01(static_cast<float>((Now().time - startedAt_) / video_));
    }
    void Leave() {
        if (!showing_) return;
        Then(0, [this] {
            TraceAd(kRewarded, unit_, "left-application");
            OnAdLeavingApplication.Raise();
        });
    }
    // The close control: the close follows in the next Poll.
    void RequestClose() {
        if (!showing_ || closing_) return;
        closing_ = true;
        // Captured so that a close still waiting when the play ends by itself cannot end the next
        // play.
        const uint64_t play = play_;
        Then(0, [this, play] {
            if (Playing(play)) Finish();
        });
    }

  private:
    // Schedules nothing once the network is gone, which ends the chain of steps there.
    void Then(double delay, std::function<void()> fn) {
        if (auto s = state_.lock()) s->Schedule(shared_from_this(), delay, std::move(fn));
    }
    bool Playing(uint64_t play) const { return showing_ && play == play_; }
    void Finish() {
        showing_ = loaded_ = closing_ = false;
        TraceAd(kRewarded, unit_, "closed");
        OnAdClosed.Raise();
    }

    std::weak_ptr<State> state_;
    std::string unit_;
    bool loaded_ = false, showing_ = false, closing_ = false;
    uint64_t play_ = 0;
    double startedAt_ = -1;
    double video_ = 0;
};
}  // namespace

// Never below 1, so screens whose shorter side is 480 or less share one size. 1280x720 and
// 720x1280 both give 720 / 480 = 1.5; negative sizes count as 0.
float AdNetwork::AdScale(int screenWidth, int screenHeight) {
    const int shorter = std::max(0, std::min(screenWidth, screenHeight));
    return std::max(1.0f, static_cast<float>(shorter) / 480.0f);
}

// Uses the same rounding and cap as the strip in SimulatedAdLayout::For, so the height reported
// here matches the area where TakeInput takes presses; change both together. The AdSize has no
// effect.
float AdNetwork::BannerHeight(AdSize, int screenWidth, int screenHeight) const {
    const float h = std::round(kBannerUnitsHigh * AdScale(screenWidth, screenHeight));
    return std::min(h, static_cast<float>(std::max(0, screenHeight)));
}

SimulatedAdLayout SimulatedAdLayout::For(int width, int height) {
    const float w = static_cast<float>(std::max(0, width));
    const float h = static_cast<float>(std::max(0, height));
    const float k = AdNetwork::AdScale(width, height);
    SimulatedAdLayout l;
    l.screen = {0, 0, w, h};
    const float strip = std::min(std::round(AdNetwork::kBannerUnitsHigh * k), h);
    // The strip spans the full width though the banner is centred in it. TakeInput tests the
    // strip, so presses beside the banner are taken too.
    l.bannerStrip = {0, 0, w, strip};
    const float bw = std::min(std::round(AdNetwork::kBannerUnitsWide * k), w);
    l.banner = {std::round((w - bw) * 0.5f), 0, bw, strip};
    // For 1280x720, k is 1.5, so close is 48 and margin 12, which puts the control at x 1280 - 12
    // - 48 = 1220 and y 720 - 12 - 48 = 660.
    const float close = std::round(32 * k), margin = std::round(8 * k);
    l.closeControl = {w - margin - close, h - margin - close, close, close};
    // The 32 units taken off are the two 16-unit side margins; the floor of 0 keeps a very narrow
    // screen from giving a negative width.
    l.videoBar = {std::round(16 * k), std::round(16 * k), std::max(0.0f, w - std::round(32 * k)),
                  std::round(6 * k)};
    const float linkW = std::round(120 * k), linkH = std::round(36 * k);
    l.videoLink = {w - std::round(16 * k) - linkW, std::round(32 * k), linkW, linkH};
    return l;
}

// Matches whole lower-case words only; on other text it returns false and leaves `out` as it was.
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
    // Drops the entries of banners already gone, so creating many over a run does not grow the
    // list without end.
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
    // Ready events are moved out before any of them runs, because a handler may call Schedule, and
    // its push_back could move the entries being walked.
    std::vector<State::Pending> due;
    auto& pending = state_->pending;
    for (size_t i = 0; i < pending.size();) {
        // With due 10.5 and the clock at 10.4999995, the allowance lets the event go now instead
        // of a frame later.
        if (pending[i].minFrame <= c.frame && pending[i].due <= c.time + kEpsilon) {
            due.push_back(std::move(pending[i]));
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // The queue is in call order, not time order: after a long frame, an event due at 11 may stand
    // before one due at 10.5. Sorting by due time restores the sequence, and order keeps events
    // with equal times in the order they were scheduled.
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

float SimulatedAdNetwork::RewardedVideoProgress() const {
    return state_->rewarded ? state_->rewarded->Progress() : 0.0f;
}

void SimulatedAdNetwork::CloseInterstitial() {
    if (auto i = state_->showingInterstitial.lock()) i->RequestClose();
}

void SimulatedAdNetwork::CloseRewardedVideo() {
    if (state_->rewarded) state_->rewarded->RequestClose();
}

// Edits the frame in place, so it has to run before the game reads that frame's input.
void SimulatedAdNetwork::TakeInput(InputFrame& frame) {
    State& s = *state_;
    // Read once for the whole call: the closes requested below take effect only in a later Poll,
    // so these values stay right throughout.
    const bool interstitial = InterstitialShowing();
    const bool video = RewardedVideoShowing();
    const bool fullScreen = interstitial || video;
    const bool banner = BannerVisible();
    // Taken presses keep this running after the ad has gone, so the rest of a press that began on
    // it, release included, stays hidden from the game.
    if (!fullScreen && !banner && !s.mouseTaken && s.touchesTaken.empty()) return;
    const SimulatedAdLayout layout = SimulatedAdLayout::For(frame.screenWidth, frame.screenHeight);
    auto onAd = [&](Vec2 p) { return fullScreen || (banner && layout.bannerStrip.Contains(p)); };
    // A press on a full-screen ad works its controls; the banner only takes it.
    auto press = [&](Vec2 p) {
        if (!fullScreen) return;
        if (layout.closeControl.Contains(p)) {
            // With both kinds up, the interstitial is the one closed.
            if (interstitial)
                CloseInterstitial();
            else
                CloseRewardedVideo();
        } else if (video && layout.videoLink.Contains(p)) {
            LeaveApplication();
        }
    };

    // The mouse: a press on an ad, and a button already held when a full-screen ad came up,
    // are the ad's until the button is let go.
    if ((frame.mouseLeftPressed && onAd(frame.mousePosition)) ||
        (fullScreen && frame.mouseLeftHeld && !frame.mouseLeftPressed)) {
        // A button merely held when the ad came up is taken without working a control, so it
        // cannot close the ad by resting on the close box.
        if (frame.mouseLeftPressed) press(frame.mousePosition);
        s.mouseTaken = true;
    }
    if (s.mouseTaken || fullScreen) {
        // Read before the next line clears the flags it depends on. The frame of the release is
        // still hidden, and only then is mouseTaken dropped; a press and release within one frame
        // sets it and clears it again here.
        const bool over = frame.mouseLeftReleased || !frame.mouseLeftHeld;
        frame.mouseLeftPressed = frame.mouseLeftReleased = frame.mouseLeftHeld = false;
        frame.scrollWheel = 0;
        if (over) s.mouseTaken = false;
    }

    // Touches: one that begins on an ad is the ad's until it ends; one already down when a
    // full-screen ad came up is cancelled for the game once, then the ad's.
    auto& taken = s.touchesTaken;
    // Fingers that vanished without ending (the platform lost them) are let go.
    std::erase_if(taken, [&](int id) {
        // Without this, an id the platform used again later would be hidden from the game although
        // its new touch began off the ad.
        return std::none_of(frame.touches.begin(), frame.touches.end(),
                            [id](const Touch& t) { return t.fingerId == id; });
    });
    for (auto it = frame.touches.begin(); it != frame.touches.end();) {
        const int id = it->fingerId;
        const bool ends = it->phase == TouchPhase::Up || it->phase == TouchPhase::Cancelled;
        if (std::find(taken.begin(), taken.end(), id) != taken.end()) {
            // The end is removed with the rest, since the game either never saw this touch begin
            // or has already been given its Cancelled.
            if (ends) std::erase(taken, id);
            it = frame.touches.erase(it);
        } else if (it->phase == TouchPhase::Down && onAd(it->position)) {
            press(it->position);
            taken.push_back(id);
            it = frame.touches.erase(it);
        } else if (fullScreen) {
            // If finger 3 is dragging when the ad comes up, the game gets Cancelled in this frame
            // and the id is recorded; later frames lose the touch until its Up drops the id. A
            // touch ending in this very frame is not recorded, as its end is already here.
            if (!ends) taken.push_back(id);
            it->phase = TouchPhase::Cancelled;
            ++it;
        } else {
            ++it;
        }
    }
    // Keys: a full-screen ad takes them all; the back key closes an interstitial.
    if (fullScreen && !frame.keysPressed.empty()) {
        // Escape during a video alone is swallowed without closing it. If a press and this key
        // both ask for the close in one frame, closing_ lets only the first through.
        if (interstitial && std::find(frame.keysPressed.begin(), frame.keysPressed.end(),
                                      Key::Escape) != frame.keysPressed.end())
            CloseInterstitial();
        frame.keysPressed.clear();
    }
}

void SimulatedAdNetwork::LeaveApplication() {
    if (state_->rewarded) state_->rewarded->Leave();
}

// Counts events still waiting for their time or frame; the batch that Poll is firing has already
// left the queue.
size_t SimulatedAdNetwork::PendingEvents() const {
    return state_->pending.size();
}

AdNetwork& AdNetwork::Current() {
    return CurrentService<AdNetwork, SimulatedAdNetwork>();
}

}  // namespace eng
