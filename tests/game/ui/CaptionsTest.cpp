// Captions, stepped: each cue's caption shows while its channel plays (once, looping, a short
// click held for its minimum) and goes with it; nothing shows with captions off; turning them
// off hides them at once; a language change or a larger text size rewrites and regrows them.

#include "game/ui/Captions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Spawn.h"
#include "engine/ui/Build.h"
#include "engine/ui/RectLayout.h"
#include "game/audio/AudioManager.h"
#include "game/localization/Localization.h"
#include "game/shell/AccessibilitySettings.h"

using A = AudioList;

namespace {

// The English texts equal their keys. The other accident captions have no entry here, yet the last
// test expects one of them on screen as its key reads.
constexpr const char* kResource = R"({
  "English": {"[grinder whines]": "[grinder whines]", "[disc bursts]": "[disc bursts]",
              "[click]": "[click]"},
  "German": {"[grinder whines]": "[Winkelschleifer kreischt]", "[disc bursts]": "[Scheibe birst]",
             "[click]": "[Klick]"}
})";

// Nine channels with 1 s clips (the click 0.25 s, the accident 2 s), a canvas with the
// captions, English, frames of 0.25 s so clip ends fall on frames.
struct CaptionScene {
    // 0.25 is exact in binary floating point, so adding up frames brings no rounding error into
    // the frame counts below.
    test::TestWorld world{{}, 0.25f};
    AudioManager* audio = nullptr;
    Captions* captions = nullptr;

    // The choice is in the store before the captions are built, so a scene can start with them on
    // or off.
    explicit CaptionScene(bool captionsOn = true) {
        auto resources = std::make_shared<eng::MemoryResources>();
        resources->Add("AllLanguageText", kResource);
        eng::ProvideService<eng::Resources>(world.engine(), resources);
        eng::ProvideService<eng::SettingsStore>(
            world.engine(), std::make_shared<eng::MemorySettingsStore>(eng::SettingsStore::Map{
                                {"Language", "English"},
                                {AccessibilitySettings::kCaptionsKey, captionsOn ? "on" : "off"}}));
        {
            eng::BuildScope scope(world.scene());
            eng::SceneObject* root = world.Create("Audio");
            audio = root->Add<AudioManager>();
            for (int i = 0; i < 9; ++i) {
                // Index 3 is the click and 4 the accident. The sources are created in cue order,
                // and the frame counts below hold only while these lengths land on those cues.
                const float seconds = i == 3 ? 0.25f : i == 4 ? 2.0f : 1.0f;
                auto* s = world.Create("Cue" + std::to_string(i), &root->transform())
                              ->Add<eng::AudioSource>();
                s->clip = eng::AudioClip::Silence("clip" + std::to_string(i), seconds);
            }
            captions = Captions::Build(eng::ui::make::Canvas(world.scene(), "Canvas"));
        }
        world.Step();
    }

    bool Shown() { return captions->panel->IsShown(); }
    // Empty while the panel is hidden, so text left in the label does not pass for a caption on
    // screen.
    std::string Text() { return Shown() ? captions->label->text : ""; }
    float PanelHeight() { return eng::ui::RectLayout::Of(*captions->panel).sizeOffset.y; }
};

}  // namespace

TEST(Captions, EachCaptionShowsForAsLongAsItsCuePlays) {
    struct Case {
        const char* what;
        std::function<void(AudioManager&)> play;
        const char* caption;
        int frames;  // 0.25 s frames that show the caption (the cue starts between frames)
    };
    // Each count is the time in frames less one, as the cue starts between frames: 2 s is 8
    // frames, so 7; a repeat count of 2 means three passes, 3 s or 12 frames, so 11; the click's 1
    // s minimum is 4 frames, so 3.
    const Case cases[] = {
        {"one shot of 2 s", [](AudioManager& a) { a.PlayOneShot(A::ACCIDENT); }, "[disc bursts]",
         7},
        {"three passes of 1 s", [](AudioManager& a) { a.Play(A::GRINDINGLOOP, 2); },
         "[grinder whines]", 11},
        {"a click of 0.25 s holds for its 1 s minimum",
         [](AudioManager& a) { a.PlayOneShot(A::BUTTONCLICK); }, "[click]", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptionScene s;
        EXPECT_FALSE(s.Shown());
        c.play(*s.audio);
        int shown = 0;
        // 30 frames are 7.5 s, well past the longest case of 3 s, so a caption that stays too long
        // raises the count.
        for (int f = 0; f < 30; ++f) {
            s.world.Step();
            if (!s.Shown()) continue;
            ++shown;
            EXPECT_EQ(s.Text(), c.caption);
        }
        EXPECT_EQ(shown, c.frames);
    }
}

TEST(Captions, ALoopShowsUntilItIsStopped) {
    CaptionScene s;
    // A count of -1 repeats without end: 30 s is thirty passes of the 1 s clip.
    s.audio->Play(A::GRINDINGLOOP, -1);
    s.world.StepSeconds(30);
    EXPECT_EQ(s.Text(), "[grinder whines]");
    s.audio->Stop(A::GRINDINGLOOP);
    // The loop is long past its 1 s minimum, so one frame is enough for the line to go.
    s.world.Step();
    EXPECT_FALSE(s.Shown());
}

TEST(Captions, CuesPlayingTogetherShowOneLineEachInTheOrderTheyStarted) {
    CaptionScene s;
    s.audio->Play(A::GRINDINGLOOP, -1);
    s.world.Step();
    const float oneLine = s.PanelHeight();
    s.audio->PlayOneShot(A::ACCIDENT);
    s.world.Step();
    EXPECT_EQ(s.Text(), "[grinder whines]\n[disc bursts]");
    // Less than double is accepted, since the panel's height need not be text alone.
    EXPECT_GT(s.PanelHeight(), oneLine * 1.5f);
    // Stopped after 0.5 s, the loop's line stays for its 1 s minimum.
    s.audio->Stop(A::GRINDINGLOOP);
    s.world.Step();
    EXPECT_EQ(s.Text(), "[grinder whines]\n[disc bursts]");
    // The loop's line has now had 1.25 s, past its minimum, while the accident is 1 s into its 2 s
    // and stays.
    s.world.Step(2);
    EXPECT_EQ(s.Text(), "[disc bursts]");
    // The panel shrinks back to the height of one line.
    EXPECT_FLOAT_EQ(s.PanelHeight(), oneLine);
}

TEST(Captions, NothingShowsWithCaptionsOffAndTurningThemOffHidesThemAtOnce) {
    CaptionScene off(false);
    off.audio->Play(A::GRINDINGLOOP, -1);
    off.world.Step(4);
    EXPECT_FALSE(off.Shown());
    // The loop began while captions were off and has played for 1 s, so turning them on has to
    // pick up a cue already under way.
    AccessibilitySettings::Current().SetCaptions(true);
    EXPECT_EQ(off.Text(), "[grinder whines]");  // at once, without a frame
    AccessibilitySettings::Current().SetCaptions(false);
    EXPECT_FALSE(off.Shown());
}

TEST(Captions, FollowTheLanguageAndTheTextSize) {
    CaptionScene s;
    s.audio->Play(A::GRINDINGLOOP, -1);
    s.world.Step();
    const float normal = s.PanelHeight();
    Localization::ChangeLanguage("German");
    // Read without a Step: the language change itself rewrites the line, and the text size below
    // regrows the panel in the same way.
    EXPECT_EQ(s.Text(), "[Winkelschleifer kreischt]");
    AccessibilitySettings::Current().SetTextSizePercent(150);
    EXPECT_GT(s.PanelHeight(), normal * 1.3f);
    // The scale goes into the size a run is drawn at, on top of fontSize, which does not include
    // it.
    EXPECT_FLOAT_EQ(s.captions->label->RunSize(s.captions->label->Runs()[0]),
                    1.5f * s.captions->label->fontSize);
}

TEST(Captions, EveryCueHasACaptionAndNoneIsNone) {
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const char* key = Captions::CaptionKey(static_cast<A>(i));
        // Stops here on null, since the next line reads the first character.
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key[0], '[');
    }
    // NONE gives null and not an empty text, so a caller has to check before using the key.
    EXPECT_EQ(Captions::CaptionKey(A::NONE), nullptr);
}

TEST(Captions, TheAccidentsCaptionSaysWhatHappensInTheAccidentOnScreen) {
    using AT = AccidentType;
    // NONE and DISCBREAK share a caption: with no kind known, the accident reads as the disc
    // bursting.
    const std::pair<AT, const char*> cases[] = {{AT::NONE, "[disc bursts]"},
                                                {AT::DISCBREAK, "[disc bursts]"},
                                                {AT::HANDBREAK, "[disc catches the hand]"},
                                                {AT::FACEBREAK, "[debris strikes the face]"},
                                                {AT::BODYBREAK, "[sparks set clothing alight]"},
                                                {AT::GRIPBREAK, "[grinder kicks back]"}};
    for (const auto& [kind, caption] : cases) {
        SCOPED_TRACE(caption);
        EXPECT_STREQ(Captions::CaptionKey(A::ACCIDENT, kind), caption);
        // The other cues keep their own whatever the accident.
        EXPECT_STREQ(Captions::CaptionKey(A::GRINDINGLOOP, kind), "[grinder whines]");
    }
    // On screen: the line follows the kind, also when the kind is known a frame after the cue.
    CaptionScene s;
    AT onScreen = AT::NONE;
    // Captured by reference, so assigning onScreen below changes what the captions are told on the
    // next frame.
    s.captions->accidentOnScreen = [&onScreen] { return onScreen; };
    s.audio->PlayOneShot(A::ACCIDENT);
    s.world.Step();
    EXPECT_EQ(s.Text(), "[disc bursts]");
    // The cue is not played again: the line already showing is rewritten while the 2 s clip runs.
    onScreen = AT::FACEBREAK;
    s.world.Step();
    EXPECT_EQ(s.Text(), "[debris strikes the face]");
}
