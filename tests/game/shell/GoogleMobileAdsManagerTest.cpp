// The ad manager over the simulated network: the banner for the whole run, interstitials shown
// at once or when loaded, rewarded videos with bounded load attempts, the preloader hidden by
// the first answer, and only the current ad driving the manager.

#include "game/shell/GoogleMobileAdsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "TraceCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/SimulatedAdNetwork.h"
#include "game/shell/InstallAdManager.h"

namespace {

using eng::AdFill;

// The simulated network, keeping every interstitial it makes so a test can raise an old
// one's events by hand (the simulation itself drops the events of destroyed ads).
class KeepingNetwork : public eng::SimulatedAdNetwork {
  public:
    using SimulatedAdNetwork::SimulatedAdNetwork;
    // The caller gets the same object that the list keeps. The list's share keeps an interstitial
    // alive after the manager has let go of it, so a reference taken through made stays valid.
    std::shared_ptr<eng::InterstitialAd> CreateInterstitial(const std::string& unit) override {
        made.push_back(SimulatedAdNetwork::CreateInterstitial(unit));
        return made.back();
    }
    std::vector<std::shared_ptr<eng::InterstitialAd>> made;
};

// One manager over the simulated network, with everything the tests listen to: ad trace lines, the
// preloader object and the callback events in order. The world steps 0.1 s at a time, so the
// default latency of 0.2 s is two steps and the one-second video is ten. The callbacks made here
// hold this, so they must not be called after the AdWorld is gone.
struct AdWorld {
    explicit AdWorld(AdFill fill, float latency = 0.2f, int32_t loadAttempts = 3,
                     eng::PlatformKind platform = eng::PlatformKind::Desktop)
        : world({platform}, 0.1f) {
        eng::SimulatedAdConfig c;
        c.fill = fill;
        c.latencySeconds = latency;
        c.videoSeconds = 1.0f;
        network = std::make_shared<KeepingNetwork>(c);
        // The network has to be in place before the manager is made, because the manager creates
        // its banner during construction of this world.
        eng::ProvideService<eng::AdNetwork>(world.engine(), network);
        preloader = world.Create("Preloader");
        preloader->SetShown(false);
        // The scope stays open to the end of the constructor, so the ad units, the attempt count
        // and the preloader set below are in place before the manager starts. Without that the
        // first banner would ask for its unit too early; the first test reads that unit from the
        // trace without stepping the world.
        eng::BuildScope build(world.scene());
        manager = world.Create("Ads")->Add<GoogleMobileAdsManager>();
        SetDesignerAdValues(*manager);
        manager->loadAttempts = loadAttempts;
        manager->preloader = preloader;
    }

    // Events go to heard as text, with who in front so that two callbacks can be told apart in one
    // list. The names are picked by the enum's number, so their order has to match the order of
    // InterstitialEvent.
    InterstitialCallback Interstitials(const std::string& who = "") {
        return [this, who](InterstitialEvent e) {
            static const char* names[] = {"LOADED", "OPENED", "CLOSED", "FAILED"};
            heard.push_back(who + names[static_cast<int>(e)]);
        };
    }
    RewardedVideoCallback Videos() {
        return [this](RewardedVideoEvent e) {
            // Indexed by the enum's number as well: REWARDED comes last here because of its place
            // in RewardedVideoEvent, not because it is raised last.
            static const char* names[] = {"LOADED", "OPENED", "CLOSED", "FAILED", "REWARDED"};
            heard.push_back(names[static_cast<int>(e)]);
        };
    }
    // Ad trace lines of one format and event.
    size_t Count(const std::string& format, const std::string& event) const {
        // A line counts when both fields are in it; the comparison gives 0 or 1 and is added up.
        // The quotes are part of the search text, so "load" does not also match a longer event
        // name that begins with it.
        size_t n = 0;
        for (const auto& l : trace.OfKind("ad"))
            n += l.find("\"format\":\"" + format + "\"") != std::string::npos &&
                 l.find("\"event\":\"" + event + "\"") != std::string::npos;
        return n;
    }
    void ShowPreloader() { preloader->SetShown(true); }
    bool PreloaderShown() const { return preloader->IsShown(); }

    // Declared before world, so it is capturing before the world exists and goes on until the
    // world has been torn down.
    test::TraceCapture trace;
    test::TestWorld world;
    std::shared_ptr<KeepingNetwork> network;
    eng::SceneObject* preloader = nullptr;
    GoogleMobileAdsManager* manager = nullptr;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

}  // namespace

// ---- creation and banner ----

TEST(GoogleMobileAdsManager, ShowsTheBannerFromCreationAndASecondManagerRemovesItself) {
    AdWorld w(AdFill::Always);
    EXPECT_EQ(GoogleMobileAdsManager::Instance(), w.manager);
    EXPECT_TRUE(w.manager->sceneObject().KeptAcrossScenes());
    EXPECT_EQ(w.Count("banner", "create"), 1u);
    EXPECT_TRUE(w.trace.Contains("\"unit\":\"grinder-safety-android-banner\""));
    w.world.StepSeconds(0.3f);
    EXPECT_TRUE(w.network->BannerVisible());

    // The pointer is not followed after the step below, since the second manager's object has left
    // the scene by then.
    auto* second = w.world.Create("Ads2")->Add<GoogleMobileAdsManager>();
    w.world.Step();
    EXPECT_EQ(GoogleMobileAdsManager::Instance(), w.manager);
    EXPECT_EQ(w.world.scene().Find("Ads2"), nullptr);
    (void)second;
    EXPECT_EQ(w.Count("banner", "create"), 1u);  // the second made none
    EXPECT_TRUE(w.network->BannerVisible());
}

// Hidden or shown is a state of the manager and not of one banner object, so it has to survive a
// load that ends later and a banner that is replaced. The three creates counted at the end are the
// one from construction, the one from RequestBanner() and the one ShowBanner() makes after
// DestroyBanner().
TEST(GoogleMobileAdsManager, HiddenBannerStaysHiddenThroughItsLoad) {
    AdWorld w(AdFill::Always);
    w.manager->HideBanner();  // before the load completes
    w.world.StepSeconds(0.5f);
    EXPECT_FALSE(w.network->BannerVisible());
    w.manager->ShowBanner();
    // No step in between: a banner that has loaded while hidden appears at once.
    EXPECT_TRUE(w.network->BannerVisible());
    w.manager->HideBanner();
    w.manager->RequestBanner();  // a new banner keeps the hidden state through its load
    w.world.StepSeconds(0.5f);
    EXPECT_FALSE(w.network->BannerVisible());
    EXPECT_EQ(w.Count("banner", "destroy"), 1u);  // the old banner went
    w.manager->ShowBanner();
    EXPECT_TRUE(w.network->BannerVisible());

    // Destroyed, then shown again: a new banner.
    w.manager->DestroyBanner();
    EXPECT_FALSE(w.network->BannerVisible());
    w.manager->DestroyBanner();  // nothing left to destroy
    w.manager->ShowBanner();
    w.world.StepSeconds(0.5f);
    EXPECT_TRUE(w.network->BannerVisible());
    EXPECT_EQ(w.Count("banner", "create"), 3u);
}

TEST(GoogleMobileAdsManager, BannerThatNeverFillsJustDoesNotAppear) {
    AdWorld w(AdFill::Never);
    // Two seconds are ten times the latency, enough for a second load to show up in the trace if
    // there were one.
    w.world.StepSeconds(2);
    EXPECT_FALSE(w.network->BannerVisible());
    EXPECT_EQ(w.Count("banner", "load"), 1u);  // no retry
}

TEST(GoogleMobileAdsManager, ReadsTheAdUnitsOfItsPlatform) {
    AdWorld w(AdFill::Always, 0.2f, 3, eng::PlatformKind::IOS);
    w.manager->RequestInterstitial();
    // An empty callback will do here, because the unit is traced as soon as the ad is asked for
    // and no step follows that could raise an event.
    w.manager->ShowRewardedVideo({});
    EXPECT_TRUE(w.trace.Contains("\"unit\":\"grinder-safety-ios-banner\""));
    EXPECT_TRUE(w.trace.Contains("\"unit\":\"grinder-safety-ios-interstitial\""));
    EXPECT_TRUE(w.trace.Contains("\"unit\":\"grinder-safety-ios-rewarded\""));
    EXPECT_FALSE(w.trace.Contains("android"));
}

// ---- interstitial ----

TEST(GoogleMobileAdsManager, PreloadedInterstitialShowsAtOnceWithoutLoaded) {
    AdWorld w(AdFill::Always);
    w.manager->RequestInterstitial();
    // The load lands after 0.2 s, so the interstitial is ready well before the show.
    w.world.StepSeconds(0.5f);
    w.manager->ShowInterstitial(w.Interstitials());
    w.world.Step(2);
    EXPECT_TRUE(w.network->InterstitialShowing());
    EXPECT_EQ(w.heard, (Heard{"OPENED"}));
    w.network->CloseInterstitial();
    w.world.Step(2);
    EXPECT_EQ(w.heard, (Heard{"OPENED", "CLOSED"}));
    EXPECT_EQ(w.Count("interstitial", "destroy"), 1u);

    // The closed one is destroyed: the next show loads a new one.
    w.manager->ShowInterstitial(w.Interstitials());
    w.world.StepSeconds(0.5f);
    EXPECT_EQ(w.Count("interstitial", "load"), 2u);
    EXPECT_EQ(w.heard, (Heard{"OPENED", "CLOSED", "LOADED", "OPENED"}));
}

TEST(GoogleMobileAdsManager, InterstitialLoadedOnRequestIsShownThenReported) {
    AdWorld w(AdFill::Always);
    w.manager->ShowInterstitial(w.Interstitials());
    w.world.StepSeconds(0.5f);
    EXPECT_EQ(w.heard, (Heard{"LOADED", "OPENED"}));
    w.network->CloseInterstitial();
    w.world.Step(2);
    EXPECT_EQ(w.heard, (Heard{"LOADED", "OPENED", "CLOSED"}));
}

// Of the three loads the first fills, the second fails and the third fills. The marks "a " and "b
// " show whose callback hears each event: b's callback stays in place after its failure, so it
// also hears the load that RequestInterstitial() starts without giving a callback of its own.
TEST(GoogleMobileAdsManager, FailedInterstitialIsReportedOnceAndKeepsTheShowAskedFor) {
    // Alternate fill: the preload fills, the next load fails, the one after fills.
    AdWorld w(AdFill::Alternate);
    w.manager->RequestInterstitial();
    w.world.StepSeconds(0.5f);
    w.manager->ShowInterstitial(w.Interstitials("a "));
    w.world.Step(2);
    w.network->CloseInterstitial();
    w.world.Step(2);
    w.manager->ShowInterstitial(w.Interstitials("b "));
    // Ten latencies, so a retry after the failure would be counted below.
    w.world.StepSeconds(2);
    EXPECT_EQ(w.heard, (Heard{"a OPENED", "a CLOSED", "b FAILED"}));
    EXPECT_EQ(w.Count("interstitial", "load"), 2u);  // no retry

    // The show stays asked for: the next load that succeeds shows at once.
    w.manager->RequestInterstitial();
    w.world.StepSeconds(0.5f);
    EXPECT_TRUE(w.network->InterstitialShowing());
    EXPECT_EQ(w.heard, (Heard{"a OPENED", "a CLOSED", "b FAILED", "b LOADED", "b OPENED"}));
}

TEST(GoogleMobileAdsManager, TheCloseControlOnScreenClosesTheShownInterstitial) {
    AdWorld w(AdFill::Always);
    w.world.SetScreen(960, 540);
    w.manager->ShowInterstitial(w.Interstitials());
    w.world.StepSeconds(0.5f);
    ASSERT_EQ(w.heard, (Heard{"LOADED", "OPENED"}));
    // The layout is worked out for the same 960 by 540 set on the world above; with other numbers
    // the press could miss the control.
    const eng::AdRect close = eng::SimulatedAdLayout::For(960, 540).closeControl;
    // The press lands on the middle of the control and is held for two steps, so the input is seen
    // by the running world and the close does not come from a direct call to CloseInterstitial().
    w.world.Press({close.x + close.width / 2, close.y + close.height / 2});
    w.world.Step(2);
    w.world.Release();
    w.world.Step();
    EXPECT_EQ(w.heard, (Heard{"LOADED", "OPENED", "CLOSED"}));
    EXPECT_FALSE(w.network->InterstitialShowing());
}

// Both shows come before any load has landed. The second callback takes the place of the first,
// and the single LOADED and OPENED show that the two calls do not add up to two ads on screen.
TEST(GoogleMobileAdsManager, OnlyTheLastCallbackHearsTheEvents) {
    AdWorld w(AdFill::Always);
    w.manager->ShowInterstitial(w.Interstitials("first "));
    w.manager->ShowInterstitial(w.Interstitials("second "));
    w.world.StepSeconds(0.5f);
    EXPECT_EQ(w.heard, (Heard{"second LOADED", "second OPENED"}));
}

// With a latency of 0.5 s the preload would land at 0.5 s, while the show made at 0.2 s has its
// own load due at 0.7 s. The world is looked at 0.6 s in, when nothing may have been heard, and
// again at 0.9 s, when the ad must be open.
TEST(GoogleMobileAdsManager, AShowWhileThePreloadIsStillLoadingIsNotLost) {
    // The preload is replaced by the show's own request; its late load must not clear the
    // show asked for.
    AdWorld w(AdFill::Always, 0.5f);
    w.manager->RequestInterstitial();
    w.world.StepSeconds(0.2f);
    w.manager->ShowInterstitial(w.Interstitials());
    w.world.StepSeconds(0.4f);  // the preload's load would have landed here
    EXPECT_EQ(w.heard, Heard{});
    EXPECT_EQ(w.Count("interstitial", "destroy"), 1u);  // dropped means destroyed
    w.world.StepSeconds(0.3f);
    EXPECT_EQ(w.heard, (Heard{"LOADED", "OPENED"}));
    EXPECT_TRUE(w.network->InterstitialShowing());
}

// Two layers are checked: the manager has taken its handlers off the replaced ad, and raising that
// ad's events changes nothing for the new one. The network's list holds both ads, which is why the
// old one can still be reached.
TEST(GoogleMobileAdsManager, EventsOfAReplacedInterstitialReachNothing) {
    AdWorld w(AdFill::Always, 0.5f);
    w.manager->RequestInterstitial();
    w.manager->ShowInterstitial(w.Interstitials());  // replaces the first
    ASSERT_EQ(w.network->made.size(), 2u);
    // This reference is good only while made keeps its share of the ad.
    eng::InterstitialAd& old = *w.network->made[0];
    EXPECT_EQ(old.OnAdLoaded.Count() + old.OnAdOpening.Count() + old.OnAdClosed.Count() +
                  old.OnAdFailedToLoad.Count(),
              0u);
    // Raised by hand anyway: no callback, no destroyed new ad, no lost show.
    old.OnAdLoaded.Raise();
    old.OnAdClosed.Raise();
    old.OnAdFailedToLoad.Raise("late");
    EXPECT_EQ(w.heard, Heard{});
    // The new ad's load takes 0.5 s, so this is just long enough for it to land and open, which
    // proves that the late events above did not cancel the show.
    w.world.StepSeconds(0.6f);
    EXPECT_EQ(w.heard, (Heard{"LOADED", "OPENED"}));
}

// ---- rewarded video ----

TEST(GoogleMobileAdsManager, RewardedVideoLoadsAtMostLoadAttemptsTimesAndAtLeastOnce) {
    struct Case {
        int32_t loadAttempts;
        size_t loads;
    };
    for (Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-2, 1}}) {
        SCOPED_TRACE(c.loadAttempts);
        AdWorld w(AdFill::Never, 0.2f, c.loadAttempts);
        w.ShowPreloader();
        w.manager->ShowRewardedVideo(w.Videos());
        EXPECT_TRUE(w.manager->IsTryingToShowRewardedVideo());
        // One pass for each failure that is followed by another try. With three loads it runs
        // twice and expects 2 and then 3 loads in the trace; with one load it does not run.
        for (size_t i = 1; i < c.loads; ++i) {
            w.world.Step(2);  // attempt i fails; the next starts at once
            EXPECT_EQ(w.Count("rewarded", "load"), i + 1);
            EXPECT_TRUE(w.manager->IsTryingToShowRewardedVideo()) << "failed loads go on";
            EXPECT_TRUE(w.PreloaderShown());
            EXPECT_EQ(w.heard, Heard{});
        }
        // Time for many more attempts, so that a load beyond the limit would be counted.
        w.world.StepSeconds(2);
        EXPECT_EQ(w.Count("rewarded", "load"), c.loads);
        EXPECT_EQ(w.heard, (Heard{"FAILED"}));
        EXPECT_FALSE(w.PreloaderShown());
        EXPECT_FALSE(w.manager->IsTryingToShowRewardedVideo()) << "the last attempt failed";

        // A second show counts from 0 again.
        w.manager->ShowRewardedVideo(w.Videos());
        w.world.StepSeconds(2);
        EXPECT_EQ(w.Count("rewarded", "load"), 2 * c.loads);
        EXPECT_EQ(w.heard, (Heard{"FAILED", "FAILED"}));
    }
}

// Loads are counted over the whole test: the first play uses load 1, the second show fails on load
// 2 and fills on load 3. LOADED does not reach the caller for a video, so the first event heard is
// OPENED.
TEST(GoogleMobileAdsManager, RewardedVideoTriesUntilItLoadsThenPlaysThrough) {
    // Alternate: the first load fails, the retry fills.
    AdWorld w(AdFill::Alternate);
    w.manager->ShowRewardedVideo(w.Videos());  // attempt 1 fills: burn it on a first play
    w.world.StepSeconds(2);
    ASSERT_EQ(w.heard, (Heard{"OPENED", "REWARDED", "CLOSED"}));
    w.heard.clear();

    w.ShowPreloader();
    w.manager->ShowRewardedVideo(w.Videos());  // fails, then fills on the retry
    // Two steps are one latency: load 2 has failed and load 3 has already been started, which is
    // why the count is 3 while the manager is still trying.
    w.world.Step(2);
    EXPECT_EQ(w.Count("rewarded", "load"), 3u);
    EXPECT_TRUE(w.manager->IsTryingToShowRewardedVideo());
    // Load 3 has now filled. Trying ends with the load, one step before the video opens, so the
    // flag and the preloader change at different moments.
    w.world.Step(2);
    EXPECT_FALSE(w.manager->IsTryingToShowRewardedVideo());
    EXPECT_TRUE(w.PreloaderShown());  // loading is no answer yet
    EXPECT_EQ(w.heard, Heard{});
    w.world.Step();
    EXPECT_EQ(w.heard, (Heard{"OPENED"}));
    EXPECT_FALSE(w.PreloaderShown());
    w.world.StepSeconds(2);
    EXPECT_EQ(w.heard, (Heard{"OPENED", "REWARDED", "CLOSED"}));
}

// The opposite of the interstitial, where a new show replaces the load under way. Here the load
// begun at 0 s is kept, lands at 0.5 s and is shown once. Both callbacks write to the same list,
// so a video opened or reported twice would appear as a second OPENED.
TEST(GoogleMobileAdsManager, ASecondShowWhileAVideoLoadsWaitsForThatLoad) {
    AdWorld w(AdFill::Always, 0.5f);
    w.manager->ShowRewardedVideo(w.Videos());
    w.world.StepSeconds(0.2f);
    w.manager->ShowRewardedVideo(w.Videos());
    w.world.StepSeconds(0.5f);
    EXPECT_EQ(w.Count("rewarded", "load"), 1u);
    EXPECT_EQ(w.Count("rewarded", "show"), 1u);
    EXPECT_EQ(w.heard, (Heard{"OPENED"}));
}

TEST(GoogleMobileAdsManager, RewardedVideoClosedEarlyGivesNoReward) {
    AdWorld w(AdFill::Always);
    w.manager->ShowRewardedVideo(w.Videos());
    // The load takes 0.2 s and the video runs for 1 s, so at 0.5 s it is open and not yet
    // finished.
    w.world.StepSeconds(0.5f);
    ASSERT_TRUE(w.network->RewardedVideoShowing());
    w.network->CloseRewardedVideo();
    // Longer than the rest of the video, so a reward still on its way after the close would be
    // heard.
    w.world.StepSeconds(2);
    EXPECT_EQ(w.heard, (Heard{"OPENED", "CLOSED"}));
    EXPECT_FALSE(w.network->RewardedVideoShowing());
}

// ---- preloader, destruction ----

TEST(GoogleMobileAdsManager, ThePreloaderHidesOnTheFirstAnswerOfAnyKind) {
    struct Case {
        const char* name;
        AdFill fill;
        bool preload;
        const char* first;
    };
    for (Case c : {Case{"loads", AdFill::Always, false, "LOADED"},
                   Case{"preloaded", AdFill::Always, true, "OPENED"},
                   Case{"fails", AdFill::Never, false, "FAILED"}}) {
        SCOPED_TRACE(c.name);
        AdWorld w(c.fill);
        if (c.preload) {
            w.manager->RequestInterstitial();
            w.world.StepSeconds(0.5f);
        }
        w.ShowPreloader();
        w.manager->ShowInterstitial([&](InterstitialEvent e) {
            // Later events are left out on purpose; when the ad loads, OPENED follows LOADED and
            // would otherwise join the list.
            if (w.heard.empty()) {
                static const char* names[] = {"LOADED", "OPENED", "CLOSED", "FAILED"};
                w.heard.push_back(names[static_cast<int>(e)]);
                EXPECT_FALSE(w.PreloaderShown()) << "hidden before the caller hears it";
            }
        });
        // Even a preloaded interstitial gives its answer in a later step and not inside
        // ShowInterstitial(), so the preloader is still up here.
        EXPECT_TRUE(w.PreloaderShown());
        w.world.StepSeconds(0.5f);
        EXPECT_EQ(w.heard, (Heard{c.first}));
        EXPECT_FALSE(w.PreloaderShown());
    }
}

TEST(GoogleMobileAdsManager, ADestroyedManagerLeavesNothingBehind) {
    AdWorld w(AdFill::Always, 0.5f);
    w.world.StepSeconds(0.6f);
    ASSERT_TRUE(w.network->BannerVisible());
    w.manager->ShowInterstitial(w.Interstitials());
    w.manager->ShowRewardedVideo(w.Videos());
    // This share keeps the video alive past the manager, so its handler counts can still be read
    // after the destruction.
    auto video = w.network->RewardedVideo();
    // The object is gone only after the following step, so nothing may be checked between the two
    // lines.
    w.world.scene().Destroy(&w.manager->sceneObject());
    w.world.Step();
    EXPECT_EQ(GoogleMobileAdsManager::Instance(), nullptr);
    EXPECT_FALSE(w.network->BannerVisible());
    EXPECT_EQ(video->OnAdLoaded.Count() + video->OnAdFailedToLoad.Count() +
                  video->OnAdOpening.Count() + video->OnAdClosed.Count() +
                  video->OnAdRewarded.Count(),
              0u);
    w.world.StepSeconds(3);  // the loads under way land on nobody
    EXPECT_EQ(w.heard, Heard{});
    EXPECT_FALSE(w.network->InterstitialShowing());
    EXPECT_FALSE(w.network->RewardedVideoShowing());
}

// The second call finds the existing manager and returns it, even without a preloader argument, so
// a scene may install the manager without first asking whether there is one. The two roots prove
// that no extra object was left behind.
TEST(GoogleMobileAdsManager, InstallAdManagerGivesTheDesignerValuesOnce) {
    test::TestWorld world;
    eng::SceneObject* preloader = world.Create("Spinner");
    GoogleMobileAdsManager* m = InstallAdManager(world.scene(), preloader);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GoogleMobileAdsManager::Instance(), m);
    EXPECT_EQ(m->loadAttempts, 3);
    EXPECT_EQ(m->AndroidInterstitialVideoAdUnitID, "grinder-safety-android-interstitial");
    EXPECT_EQ(m->preloader.Get(), preloader);
    EXPECT_EQ(InstallAdManager(world.scene()), m);
    EXPECT_EQ(world.scene().Roots().size(), 2u);  // the spinner and one manager
}
