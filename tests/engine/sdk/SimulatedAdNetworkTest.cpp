/*
 * Drives a simulated ad network through a stepped test world and checks which events it raises, in
 * which frame, and who gets the input while an ad is up. AdWorld installs the network as the
 * engine's ad service, so it must exist before a test asks AdNetwork::Current() for an ad. Loads
 * and shows report their outcome through handlers during a later step, so the tests alternate
 * between a call, some steps and a check. At the default step of 0.1 s, durations turn into frame
 * counts: 1 s is 10 frames.
 */
#include "engine/sdk/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "TraceCapture.h"

namespace {

using eng::AdFill;
using eng::SimulatedAdConfig;
using eng::SimulatedAdNetwork;

struct AdWorld {
    explicit AdWorld(SimulatedAdConfig config, eng::EngineConfig engine = {}, float dt = 0.1f)
        : world(engine, dt) {
        // The concrete pointer is kept next to the registered service because tests also need the
        // simulator's own calls, such as CloseInterstitial and PendingEvents.
        network = std::make_shared<SimulatedAdNetwork>(config);
        eng::ProvideService<eng::AdNetwork>(world.engine(), network);
    }
    // Steps until `done` or `frames` frames have run.
    void StepUntil(const std::function<bool()>& done, int frames = 1000) {
        // The condition is tested before each step, so one that already holds runs no frame, and
        // the loop stops right after the step that made it true. Running out of frames is silent:
        // the caller's next expectation has to notice it.
        for (int i = 0; i < frames && !done(); ++i)
            world.Step();
    }
    int64_t Frame() { return world.engine().time().frameCount; }

    test::TestWorld world;
    std::shared_ptr<SimulatedAdNetwork> network;
    std::vector<std::string> events;
};

// The handlers hold a reference to out, so it must outlive any event the ad can still deliver,
// even one that arrives after the caller has dropped its handle.
void Record(eng::InterstitialAd& ad, std::vector<std::string>& out) {
    ad.OnAdOpening.Add([&] { out.push_back("opening"); });
    ad.OnAdLoaded.Add([&] { out.push_back("loaded"); });
    ad.OnAdFailedToLoad.Add([&](const std::string&) { out.push_back("failed"); });
    ad.OnAdClosed.Add([&] { out.push_back("closed"); });
}

SimulatedAdConfig Config(AdFill fill, float latency = 0.2f, uint64_t seed = 0) {
    SimulatedAdConfig c;
    c.fill = fill;
    c.latencySeconds = latency;
    c.seed = seed;
    // Ten frames at the default step, long enough to observe the open ad before it closes by
    // itself.
    c.closeAfterSeconds = 1.0f;
    return c;
}

// Loads one interstitial `n` times in a row and returns the outcomes ("L" or "F").
std::string LoadOutcomes(AdWorld& w, int n) {
    auto ad = eng::AdNetwork::Current().CreateInterstitial("unit-i");
    std::string out;
    ad->OnAdLoaded.Add([&] { out += 'L'; });
    ad->OnAdFailedToLoad.Add([&](const std::string&) { out += 'F'; });
    for (int i = 0; i < n; ++i) {
        // Remembering the length makes the wait end on the answer to this load. A plain check for
        // a non-empty string would hold at once from the second round on, and loads would overlap.
        size_t before = out.size();
        ad->LoadAd(eng::AdNetwork::Current().BuildDefaultRequest());
        w.StepUntil([&] { return out.size() > before; });
    }
    return out;
}

TEST(SimulatedAdNetwork, FillModes) {
    struct Case {
        AdFill fill;
        const char* outcomes;
    };
    const Case cases[] = {
        {AdFill::Always, "LLLLLL"},
        {AdFill::Never, "FFFFFF"},
        {AdFill::Alternate, "LFLFLF"},
    };
    for (const Case& c : cases) {
        // A new world per case starts the network afresh, so Alternate begins with a load rather
        // than wherever the previous case left off.
        AdWorld w(Config(c.fill));
        EXPECT_EQ(LoadOutcomes(w, 6), c.outcomes);
    }
    // Random: the seed decides, and both outcomes happen.
    std::string a, b, c;
    {
        AdWorld w(Config(AdFill::Random, 0.2f, 9));
        a = LoadOutcomes(w, 24);
    }
    {
        // Same seed as the run before, in a separate world: the outcomes must depend on the seed
        // alone and not on state shared between networks.
        AdWorld w(Config(AdFill::Random, 0.2f, 9));
        b = LoadOutcomes(w, 24);
    }
    {
        AdWorld w(Config(AdFill::Random, 0.2f, 10));
        c = LoadOutcomes(w, 24);
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a.find('L'), std::string::npos);
    EXPECT_NE(a.find('F'), std::string::npos);
    // Alternation is counted per kind of ad: a banner load does not shift interstitials.
    AdWorld w(Config(AdFill::Alternate));
    auto banner = eng::AdNetwork::Current().CreateBanner("unit-b", eng::AdSize::Banner,
                                                         eng::AdPosition::Bottom);
    // This takes the first turn of the banner count. With one count for all kinds, the
    // interstitials would start on the second turn and give "FL" instead of "LF".
    banner->LoadAd({});
    EXPECT_EQ(LoadOutcomes(w, 2), "LF");
}

TEST(SimulatedAdNetwork, EventsArriveAfterTheLatencyInALaterFrame) {
    struct Case {
        float latency;
        int64_t frame;  // frame of the loaded event; the load is made before frame 1
    };
    // The event comes in the first frame whose time has reached the latency, and no earlier than
    // frame 1. With 0.1 s steps, 0.5 s is frame 5, while 0.55 s falls between frames 5 and 6 and
    // so waits for frame 6.
    const Case cases[] = {{0.0f, 1}, {0.1f, 1}, {0.5f, 5}, {0.55f, 6}, {2.0f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latency);
        AdWorld w(Config(AdFill::Always, c.latency));
        auto ad = eng::AdNetwork::Current().CreateInterstitial("unit-i");
        int64_t at = -1;
        ad->OnAdLoaded.Add([&] { at = w.Frame(); });
        ad->LoadAd({});
        // Still -1 straight after the call: even a latency of 0 must not run the handler inside
        // LoadAd.
        EXPECT_EQ(at, -1);
        w.StepUntil([&] { return at >= 0; });
        EXPECT_EQ(at, c.frame);
    }
    // A load made from inside an event waits for a later frame, even with no latency.
    AdWorld w(Config(AdFill::Never, 0.0f));
    auto ad = eng::AdNetwork::Current().CreateInterstitial("unit-i");
    std::vector<int64_t> frames;
    ad->OnAdFailedToLoad.Add([&](const std::string&) {
        frames.push_back(w.Frame());
        // The third failure makes the size 3 and ends the chain. If a load made here were answered
        // in the same frame, the list would read 1, 1, 1 instead of 1, 2, 3; the two spare frames
        // of the five show that no fourth event follows.
        if (frames.size() < 3) ad->LoadAd({});
    });
    ad->LoadAd({});
    w.world.Step(5);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3}));
}

TEST(SimulatedAdNetwork, InterstitialLifecycle) {
    AdWorld w(Config(AdFill::Always));
    test::TraceCapture trace;
    auto ad = eng::AdNetwork::Current().CreateInterstitial("unit-i");
    Record(*ad, w.events);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();  // not loaded: nothing happens
    // Gives an opening that was queued by mistake time to show up before the list is checked.
    w.world.Step(3);
    EXPECT_TRUE(w.events.empty());

    ad->LoadAd({});
    w.StepUntil([&] { return !w.events.empty(); });
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    w.StepUntil([&] { return w.events.size() == 2; });
    EXPECT_TRUE(w.network->InterstitialShowing());
    EXPECT_TRUE(ad->IsLoaded());  // loaded until it closes
    // StepUntil stopped right after the step that delivered "opening", so this is the frame of
    // that event and the difference below counts from it.
    const int64_t opened = w.Frame();
    w.StepUntil([&] { return w.events.size() == 3; });
    EXPECT_EQ(w.Frame() - opened, 10);  // closes by itself after 1 s headless
    EXPECT_EQ(w.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(w.network->InterstitialShowing());
    EXPECT_FALSE(trace.OfKind("ad").empty());

    // Reloaded, then destroyed before the answer: no event, never loaded.
    w.events.clear();
    ad->LoadAd({});
    ad->Destroy();
    // Ten frames are 1 s, well past the 0.2 s latency, so an answer that had survived Destroy
    // would have arrived by now.
    w.world.Step(10);
    EXPECT_TRUE(w.events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    // Destroy is final: a later load on the same object does not bring it back.
    ad->LoadAd({});
    w.world.Step(10);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST(SimulatedAdNetwork, InterstitialWaitsForTheCloseControl) {
    SimulatedAdConfig c = Config(AdFill::Always);
    // A negative value turns off closing by itself; the 60 s stepped below would otherwise be far
    // more than enough.
    c.closeAfterSeconds = -1;
    AdWorld w(c);
    auto ad = eng::AdNetwork::Current().CreateInterstitial("unit-i");
    Record(*ad, w.events);
    ad->LoadAd({});
    w.StepUntil([&] { return ad->IsLoaded(); });
    ad->Show();
    w.world.StepSeconds(60);
    EXPECT_EQ(w.events, (std::vector<std::string>{"loaded", "opening"}));
    EXPECT_TRUE(w.network->InterstitialShowing());
    w.network->CloseInterstitial();
    EXPECT_EQ(w.events.size(), 2u);  // the event comes in the next frame
    w.world.Step();
    EXPECT_EQ(w.events.back(), "closed");
    EXPECT_FALSE(w.network->InterstitialShowing());
}

TEST(SimulatedAdNetwork, DroppedInterstitialStillReportsItsLoad) {
    AdWorld w(Config(AdFill::Always));
    auto ad = eng::AdNetwork::Current().CreateInterstitial("unit-i");
    Record(*ad, w.events);
    ad->LoadAd({});
    // Only the test's handle goes away here. Unlike Destroy, which silences a pending load, this
    // must leave the queued event and its handlers alive until delivery, and nothing may stay
    // queued afterwards.
    ad.reset();  // replaced by a newer one without being destroyed
    w.world.Step(5);
    EXPECT_EQ(w.events, (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(w.network->PendingEvents(), 0u);
}

TEST(SimulatedAdNetwork, RewardedVideoReportsEachStepInOrder) {
    AdWorld w(Config(AdFill::Always));
    auto& net = eng::AdNetwork::Current();
    auto video = net.RewardedVideo();
    EXPECT_EQ(video, net.RewardedVideo());  // one shared object
    std::vector<std::string> ev;
    std::vector<int64_t> frames;
    auto note = [&](const char* e) {
        ev.push_back(e);
        frames.push_back(w.Frame());
    };
    video->OnAdLoaded.Add([&] { note("loaded"); });
    video->OnAdFailedToLoad.Add([&](const std::string&) { note("failed"); });
    video->OnAdOpening.Add([&] { note("opening"); });
    video->OnAdStarted.Add([&] { note("started"); });
    video->OnAdRewarded.Add([&](const eng::AdReward&) { note("rewarded"); });
    video->OnAdClosed.Add([&] { note("closed"); });
    video->OnAdLeavingApplication.Add([&] { note("left"); });
    video->LoadAd(net.BuildDefaultRequest(), "unit-r");
    w.StepUntil([&] { return video->IsLoaded(); });
    video->Show();
    // True as soon as Show returns, before the opening event has been delivered.
    EXPECT_TRUE(w.network->RewardedVideoShowing());
    // Called before the next step, yet "left" is expected after "opening": it queues behind the
    // events already waiting instead of running its handler at once.
    w.network->LeaveApplication();
    w.StepUntil([&] { return !ev.empty() && ev.back() == "closed"; });
    EXPECT_EQ(ev, (std::vector<std::string>{"loaded", "opening", "left", "started", "rewarded",
                                            "closed"}));
    // Each step in a later frame than the one before, the reward after the video's 2 s.
    std::vector<int64_t> steps;
    // Leaving the application is not one of the video's steps and may share a frame with one, so
    // it is kept out of the strict frame comparison.
    for (size_t i = 0; i < ev.size(); ++i)
        if (ev[i] != "left") steps.push_back(frames[i]);
    // An assertion that stops the test, because the fixed indexes below need all five entries:
    // loaded, opening, started, rewarded, closed.
    ASSERT_EQ(steps.size(), 5u);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i], steps[i - 1]);
    // From started to rewarded: 2 s at 0.1 s a step.
    EXPECT_EQ(steps[3] - steps[2], 20);
    EXPECT_FALSE(video->IsLoaded());
    EXPECT_FALSE(w.network->RewardedVideoShowing());
}

TEST(SimulatedAdNetwork, BannerIsVisibleOnlyWhenShownAndLoaded) {
    AdWorld w(Config(AdFill::Always));
    auto banner = eng::AdNetwork::Current().CreateBanner("unit-b", eng::AdSize::Banner,
                                                         eng::AdPosition::Bottom);
    int loads = 0;
    banner->OnAdLoaded.Add([&] { ++loads; });
    w.world.Step(3);
    EXPECT_FALSE(w.network->BannerVisible());
    banner->LoadAd({});
    // Showing before the answer is remembered, so the banner appears once the load succeeds,
    // without a second Show.
    banner->Show();
    EXPECT_FALSE(w.network->BannerVisible());  // nothing to show yet
    w.StepUntil([&] { return loads == 1; });
    EXPECT_TRUE(w.network->BannerVisible());
    banner->Hide();
    EXPECT_FALSE(w.network->BannerVisible());
    // Hiding keeps the loaded ad, so it is back at once with no new load and no step.
    banner->Show();
    EXPECT_TRUE(w.network->BannerVisible());
    banner->Destroy();
    EXPECT_FALSE(w.network->BannerVisible());

    // The first world is still alive, but AdNetwork::Current() now answers for this newer one; the
    // counted failure could not come from the first, which fills every load.
    AdWorld never(Config(AdFill::Never));
    auto failing = eng::AdNetwork::Current().CreateBanner("unit-b", eng::AdSize::Banner,
                                                          eng::AdPosition::Bottom);
    int failures = 0;
    failing->OnAdFailedToLoad.Add([&](const std::string&) { ++failures; });
    failing->LoadAd({});
    failing->Show();
    never.world.Step(10);
    // Exactly one in ten frames: a failed banner does not retry by itself.
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(never.network->BannerVisible());
}

TEST(SimulatedAdNetwork, MissingAdUnitIdFailsTheLoad) {
    // Always rules out the fill mode as the reason for the failure, and the five steps below
    // outlast the 0.2 s latency.
    AdWorld w(Config(AdFill::Always));
    auto ad = eng::AdNetwork::Current().CreateInterstitial("");
    Record(*ad, w.events);
    ad->LoadAd({});
    w.world.Step(5);
    EXPECT_EQ(w.events, (std::vector<std::string>{"failed"}));
}

// ---- on screen ----

TEST(SimulatedAdNetwork, LayoutPutsTheBannerStripAtTheBottomAndTheCloseControlTopRight) {
    struct Case {
        int w, h;
        // Expected strip height, banner width and close control width in pixels, rounded to whole
        // numbers. For 960 x 540 the scale is 540 / 480 = 1.125, giving 56.25 -> 56, 360 and 36.
        // For 1920 x 1080 it is 2.25, and 112.5 becomes 113. For 160 x 120 the scale stays at 1
        // and the 320 wide banner is cut to 160.
        float strip, banner, close;
    };
    // The standard banner's 50 x 320 units at the screen's scale (its shorter side over 480,
    // at least 1), never wider than the screen.
    for (Case c : {Case{160, 120, 50, 160, 32}, Case{960, 540, 56, 360, 36},
                   Case{1920, 1080, 113, 720, 72}, Case{1080, 1920, 113, 720, 72}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto l = eng::SimulatedAdLayout::For(c.w, c.h);
        // Needs no engine, as the screen size is passed in. Its height must agree with the
        // layout's strip.
        SimulatedAdNetwork net;
        EXPECT_EQ(net.BannerHeight(eng::AdSize::Banner, c.w, c.h), c.strip);
        // y grows upwards, so 0 is the bottom edge and the close control's larger y below means
        // the top.
        EXPECT_EQ(l.bannerStrip.y, 0);
        EXPECT_EQ(l.bannerStrip.width, static_cast<float>(c.w));
        EXPECT_EQ(l.bannerStrip.height, c.strip);
        EXPECT_EQ(l.banner.width, c.banner);
        EXPECT_EQ(l.banner.x + l.banner.width * 0.5f, static_cast<float>(c.w) * 0.5f);
        EXPECT_EQ(l.closeControl.width, c.close);
        EXPECT_GT(l.closeControl.x, c.w * 0.5f);
        EXPECT_GT(l.closeControl.y, c.h * 0.5f);
        EXPECT_LE(l.closeControl.x + l.closeControl.width, static_cast<float>(c.w));
        EXPECT_LE(l.closeControl.y + l.closeControl.height, static_cast<float>(c.h));
    }
}

namespace {
// An interstitial shown and open on a 960 x 540 screen.
struct OpenInterstitial {
    explicit OpenInterstitial(eng::EngineConfig engine = {}) : w(Config(AdFill::Always), engine) {
        // Must match the size given to the layout below, or Close() would point beside the
        // control.
        w.world.SetScreen(960, 540);
        ad = eng::AdNetwork::Current().CreateInterstitial("unit-i");
        Record(*ad, w.events);
        ad->LoadAd({});
        w.StepUntil([&] { return ad->IsLoaded(); });
        ad->Show();
        // One step delivers the opening event, so tests start with "loaded" and "opening" already
        // recorded.
        w.world.Step();
        layout = eng::SimulatedAdLayout::For(960, 540);
    }
    eng::Vec2 Close() const {
        return {layout.closeControl.x + layout.closeControl.width * 0.5f,
                layout.closeControl.y + layout.closeControl.height * 0.5f};
    }
    const eng::InputState& Input() { return w.world.engine().input(); }

    // Declared before ad, so the world is built first and the ad handle is released while the
    // world still exists.
    AdWorld w;
    std::shared_ptr<eng::InterstitialAd> ad;
    eng::SimulatedAdLayout layout;
};
}  // namespace

TEST(SimulatedAdNetwork, AnOpenInterstitialTakesEveryPressAndItsCloseControlClosesIt) {
    OpenInterstitial o;
    ASSERT_TRUE(o.w.network->InterstitialShowing());
    ASSERT_EQ(o.w.events, (std::vector<std::string>{"loaded", "opening"}));
    // Anywhere but the close control: the game sees nothing and the ad stays.
    o.w.world.Press({480, 270});
    o.w.world.Step();
    EXPECT_FALSE(o.Input().PointerPressed());
    EXPECT_FALSE(o.Input().PointerHeld());
    o.w.world.Release();
    o.w.world.Step();
    EXPECT_FALSE(o.Input().PointerReleased());
    o.w.world.Key(eng::Key::Space);
    // A key other than the back key must not close the ad; three frames leave time for a close to
    // be reported.
    o.w.world.Step(3);
    EXPECT_TRUE(o.w.network->InterstitialShowing());
    EXPECT_EQ(o.w.events.size(), 2u);

    // The close control: closed, and the press and its release stay the ad's.
    o.w.world.Press(o.Close());
    // The first step takes the press and the second delivers "closed", the same one-frame delay as
    // with CloseInterstitial.
    o.w.world.Step();
    EXPECT_FALSE(o.Input().PointerPressed());
    o.w.world.Step();
    EXPECT_EQ(o.w.events.back(), "closed");
    EXPECT_FALSE(o.w.network->InterstitialShowing());
    // Who owns a press is settled when it begins and lasts until its release, even if the ad has
    // gone in between. Otherwise the game would see a pointer held that it was never told was
    // pressed.
    EXPECT_FALSE(o.Input().PointerHeld()) << "still held, still the ad's";
    o.w.world.Release();
    o.w.world.Step();
    EXPECT_FALSE(o.Input().PointerReleased());
    // Then the game has its input back.
    o.w.world.Press({480, 270});
    o.w.world.Step();
    EXPECT_TRUE(o.Input().PointerPressed());
}

TEST(SimulatedAdNetwork, TheBackKeyClosesAnOpenInterstitialAndNeverReachesTheGame) {
    OpenInterstitial o;
    o.w.world.Key(eng::Key::Escape);
    o.w.world.Step();
    EXPECT_FALSE(o.Input().KeyPressed(eng::Key::Escape));
    o.w.world.Step();
    EXPECT_EQ(o.w.events.back(), "closed");
    // The same key again, now with no ad open, goes to the game.
    o.w.world.Key(eng::Key::Escape);
    o.w.world.Step();
    EXPECT_TRUE(o.Input().KeyPressed(eng::Key::Escape));
}

TEST(SimulatedAdNetwork, OnAPhoneAFingerDownWhenTheAdOpensIsCancelledOnce) {
    AdWorld w(Config(AdFill::Always), {eng::PlatformKind::Android});
    w.world.SetScreen(960, 540);
    auto ad = eng::AdNetwork::Current().CreateInterstitial("unit-i");
    ad->LoadAd({});
    w.StepUntil([&] { return ad->IsLoaded(); });
    const eng::InputState& in = w.world.engine().input();
    // The finger goes down before the ad opens, so the game already knows this touch and must be
    // told that it ended.
    w.world.Press({100, 300});
    w.world.Step();
    ASSERT_TRUE(in.PointerPressed());
    ad->Show();  // opens under the finger
    w.world.Step();
    ASSERT_EQ(in.Touches().size(), 1u);
    // Cancelled rather than ended, so the game can drop the gesture without taking it for a tap.
    // It is reported for one frame; after that the finger is hidden, although it is still down,
    // and so is its release.
    EXPECT_EQ(in.Touches()[0].phase, eng::TouchPhase::Cancelled);
    w.world.Step();
    EXPECT_TRUE(in.Touches().empty());
    w.world.Release();
    w.world.Step();
    EXPECT_TRUE(in.Touches().empty());
    // A new finger on the close control closes it; the game never sees that finger.
    const auto l = eng::SimulatedAdLayout::For(960, 540);
    w.world.Press({l.closeControl.x + 2, l.closeControl.y + 2});
    // One step for the press and one for the close to take effect.
    w.world.Step(2);
    EXPECT_FALSE(w.network->InterstitialShowing());
    EXPECT_TRUE(in.Touches().empty());
    w.world.Release();
    w.world.Step();
    EXPECT_TRUE(in.Touches().empty());
}

TEST(SimulatedAdNetwork, APressOnTheShownBannerIsTheBanners) {
    AdWorld w(Config(AdFill::Always));
    w.world.SetScreen(960, 540);
    const eng::InputState& in = w.world.engine().input();
    const float strip = eng::SimulatedAdLayout::For(960, 540).bannerStrip.height;
    // Not shown yet: the strip is the game's.
    w.world.Press({20, strip * 0.5f});
    w.world.Step();
    EXPECT_TRUE(in.PointerPressed());
    w.world.Release();
    w.world.Step();
    auto banner = eng::AdNetwork::Current().CreateBanner("unit-b", eng::AdSize::Banner,
                                                         eng::AdPosition::Bottom);
    banner->LoadAd({});
    banner->Show();
    w.StepUntil([&] { return w.network->BannerVisible(); });
    struct Case {
        float y;
        bool game;
    };
    // With a strip of 56 the presses land at y = 28, inside it, and at y = 57, just above it. The
    // second one shows the opposite of the first: a press that began as the game's stays the
    // game's through the drag and release.
    for (Case c : {Case{strip * 0.5f, false}, Case{strip + 1, true}}) {
        SCOPED_TRACE(c.y);
        w.world.Press({20, c.y});
        w.world.Step();
        EXPECT_EQ(in.PointerPressed(), c.game);
        w.world.Move({20, 300});  // dragged off the strip: still the banner's press
        w.world.Step();
        EXPECT_EQ(in.PointerHeld(), c.game);
        w.world.Release();
        w.world.Step();
        EXPECT_EQ(in.PointerReleased(), c.game);
    }
}

TEST(SimulatedAdNetwork, RewardedVideoCloseControlEndsItUnrewardedAndItsLinkLeaves) {
    AdWorld w(Config(AdFill::Always));
    w.world.SetScreen(960, 540);
    auto video = eng::AdNetwork::Current().RewardedVideo();
    std::vector<std::string> ev;
    video->OnAdRewarded.Add([&](const eng::AdReward&) { ev.push_back("rewarded"); });
    video->OnAdClosed.Add([&] { ev.push_back("closed"); });
    video->OnAdLeavingApplication.Add([&] { ev.push_back("left"); });
    video->LoadAd({}, "unit-r");
    w.StepUntil([&] { return video->IsLoaded(); });
    video->Show();
    w.world.StepSeconds(1.2f);  // opening, started, then a second of the two
    // Twelve steps, of which about ten play the video: 1 s of 2 s is 0.5. One frame is worth 0.05,
    // so the tolerance allows for being one frame off.
    EXPECT_NEAR(w.network->RewardedVideoProgress(), 0.5f, 0.06f);
    const auto l = eng::SimulatedAdLayout::For(960, 540);
    w.world.Press({l.videoLink.x + 1, l.videoLink.y + 1});
    w.world.Step();
    // The pointer has to go up first, so that the press on the close control counts as a new one.
    w.world.Release();
    w.world.Step();
    w.world.Press({l.closeControl.x + 1, l.closeControl.y + 1});
    // About 0.8 s of the video was left, so these 3 s would have brought the reward if closing had
    // not ended playback.
    w.world.StepSeconds(3);
    EXPECT_EQ(ev, (std::vector<std::string>{"left", "closed"}));
    EXPECT_FALSE(w.network->RewardedVideoShowing());
    // Progress falls back to 0 once no video is showing, instead of keeping the point where it was
    // closed.
    EXPECT_EQ(w.network->RewardedVideoProgress(), 0);
}

}  // namespace
