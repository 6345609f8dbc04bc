// On every screen and dialog, with the longest texts the game may show there, at every text size
// and in every language: no two texts run into each other, no text runs into a control that is
// not its own, and everything stays on the screen above the banner strip. Each label fits its
// own grown box (the text-fit test); this checks that the grown boxes leave room for their
// neighbours. A text's place is what its lines cover in its box (the real font's measure, placed
// by the label's alignment); a control's is its rectangle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SceneTexts.h"
#include "TestWorld.h"
#include "engine/backend/sdl_ttf/SdlTtfFont.h"
#include "engine/core/Transform.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiAtlas.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/localization/LanguageNames.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizedText.h"
#include "game/scene/GameScene.h"
#include "game/shell/AccessibilitySettings.h"
#include "game/ui/AccessibilityPanel.h"
#include "game/ui/Captions.h"
#include "game/ui/DialogueBox.h"
#include "game/ui/RPMSlider.h"
#include "game/ui/TextBoxGrowth.h"
#include "game/ui/UIManager.h"

namespace {

using eng::ui::Rect;

// A null object is passed over, so a view can hand in the result of Get() unchecked. Callers that
// take the address of a component's scene object must test the component first, since that address
// is formed before this check runs.
void Show(eng::SceneObject* o, bool shown) {
    if (o) o->SetShown(shown);
}

// One state of the interface: what the game shows together.
struct View {
    // Goes into the prefix of a failure message, so it should tell the views apart.
    const char* name;
    // Runs after the test has hidden the canvases' direct children and the caption panel, so it
    // must switch on what it needs. Objects deeper in the tree keep the state the previous view
    // left.
    std::function<void(scene::GameScene&)> show;
};

// Built once and used for all the scenes of the test. The functions hold no scene of their own but
// get it as an argument, so they stay valid when the world is rebuilt for another screen or text
// size.
const std::vector<View>& Views() {
    static const std::vector<View> views = {
        {"splash", [](scene::GameScene& s) { Show(s.ui->splashScreen.Get(), true); }},
        {"start", [](scene::GameScene& s) { Show(s.ui->startScreen.Get(), true); }},
        {"loadout carousel",
         [](scene::GameScene& s) {
             Show(s.ui->loadoutScreen.Get(), true);
             Show(s.ui->selectedItemsHUD.Get(), true);
             // The confirmation view switches the column off, and the same scene goes through the
             // views again for the next language, so it has to be switched back on here.
             if (eng::Transform* c = s.ui->loadoutScreen->transform().Find("Column"))
                 Show(&c->sceneObject(), true);
             Show(s.ui->loadoutPopup.Get(), true);
             // The popup and the speed slider take turns: this view shows the popup without the
             // slider, the next one the slider without the popup. Both are set each time, because
             // hiding the canvases' children does not reset their own flags.
             if (RPMSlider* r = s.ui->rpmSlider.Get()) Show(&r->sceneObject(), false);
             Show(s.ui->modelView.Get(), false);
         }},
        {"loadout speed",
         [](scene::GameScene& s) {
             Show(s.ui->loadoutScreen.Get(), true);
             Show(s.ui->selectedItemsHUD.Get(), true);
             if (eng::Transform* c = s.ui->loadoutScreen->transform().Find("Column"))
                 Show(&c->sceneObject(), true);
             Show(s.ui->loadoutPopup.Get(), false);
             if (RPMSlider* r = s.ui->rpmSlider.Get()) Show(&r->sceneObject(), true);
             Show(s.ui->modelView.Get(), false);
         }},
        {"confirmation",
         [](scene::GameScene& s) {
             Show(s.ui->loadoutScreen.Get(), true);
             Show(s.ui->selectedItemsHUD.Get(), true);
             Show(s.ui->loadoutPopup.Get(), false);
             if (RPMSlider* r = s.ui->rpmSlider.Get()) Show(&r->sceneObject(), false);
             Show(s.ui->modelView.Get(), true);
             // The frame's cover hides the column beneath it.
             if (eng::Transform* c = s.ui->loadoutScreen->transform().Find("Column"))
                 Show(&c->sceneObject(), false);
             // Child(0) needs at least one child, hence the count first. The child has its own
             // shown flag, so showing the model view alone would not bring it back if it was off.
             if (s.ui->modelView && s.ui->modelView->transform().ChildCount() > 0)
                 Show(&s.ui->modelView->transform().Child(0)->sceneObject(), true);
         }},
        {"selected item",
         [](scene::GameScene& s) {
             if (s.canvas)
                 if (eng::Transform* p = s.canvas->transform().Find("SelectedItemPopup"))
                     Show(&p->sceneObject(), true);
         }},
        {"simulation", [](scene::GameScene& s) { Show(s.ui->simulationHUD.Get(), true); }},
        {"simulation with a caption",
         [](scene::GameScene& s) {
             Show(s.ui->simulationHUD.Get(), true);
             // The panel is shown over the simulation's own texts, which is the point of this
             // view: the caption is compared with the labels beneath.
             if (Captions* c = s.captions.Get()) Show(c->panel.Get(), true);
         }},
        {"outcome", [](scene::GameScene& s) { Show(s.ui->accidentScreen.Get(), true); }},
        {"intro",
         [](scene::GameScene& s) {
             if (DialogueBox* d = s.ui->introPopup.Get()) Show(&d->sceneObject(), true);
         }},
        {"warning",
         [](scene::GameScene& s) {
             if (DialogueBox* d = s.ui->warningPopup.Get()) Show(&d->sceneObject(), true);
         }},
        {"quit",
         [](scene::GameScene& s) {
             if (DialogueBox* d = s.quitPrompt.Get()) Show(&d->sceneObject(), true);
         }},
        {"settings",
         [](scene::GameScene& s) {
             if (AccessibilityPanel* p = s.accessibilityPanel.Get()) Show(p->dialog.Get(), true);
         }},
        {"preloader", [](scene::GameScene& s) { Show(s.preloader.Get(), true); }},
    };
    return views;
}

// The walk starts at b's parent, so an object does not count as its own ancestor, and it ends with
// false at a root. Related adds the case of the same object.
bool IsAncestor(eng::SceneObject& a, eng::SceneObject& b) {
    for (eng::Transform* t = b.transform().Parent(); t; t = t->Parent())
        if (&t->sceneObject() == &a) return true;
    return false;
}

// A button's caption lies on its button by design, so pairs on one line of descent are exempt from
// the overlap check. Siblings are not: two labels under the same button are still compared with
// each other.
bool Related(eng::SceneObject& a, eng::SceneObject& b) {
    return &a == &b || IsAncestor(a, b) || IsAncestor(b, a);
}

// Overlap of more than a pixel each way (touching edges are fine).
bool Overlap(const Rect& a, const Rect& b) {
    // The shared width is the nearer right edge minus the farther left edge, negative when the two
    // lie apart. With a from 0 to 100 and b from 99 to 149 it is 1, which is let pass; with b from
    // 98 it is 2, a clash if the heights also share more than a pixel.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 1 && h > 1;
}

// Numbers are cut to whole pixels, so a printed edge can differ by a fraction from the one
// compared. A rectangle at 10.7, 20 of 300 by 40 reads [10,20 300x40].
std::string Describe(const Rect& r) {
    return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "]";
}

// What a label's lines cover on the screen: the measured block placed in its box by its
// alignment (beyond the box when it does not fit).
Rect Ink(eng::ui::Text& label, eng::TextLayout& layout, int64_t frame) {
    // Two points one local unit apart are taken to the screen, and their distance is the number of
    // pixels to a unit. Using hypot keeps this right for a turned box too, where the step has both
    // an x and a y part.
    eng::ui::RectLayout& box = label.Layout();
    const eng::Vec2 o = box.LocalToScreen({0, 0}), x = box.LocalToScreen({1, 0});
    const float scale = std::hypot(x.x - o.x, x.y - o.y);
    // The box goes in with its local size and the scale beside it, while the widest line and
    // needed height that come out are used below together with the screen rectangle.
    const eng::TextFit fit = layout.Fit(label, box.LocalRect(), scale, frame);
    const Rect r = box.ScreenRect();
    // The alignment value counts row by row, three columns to a row. A value of 5 gives column 5 %
    // 3 = 2, so 1.0 (right), and row 5 / 3 = 1, so 0.5 (middle). The enum's order must stay that
    // way for this to hold.
    const int a = static_cast<int>(label.alignment);
    const float column = static_cast<float>(a % 3) * 0.5f;  // left, centre, right
    const float row = static_cast<float>(a / 3) * 0.5f;     // upper, middle, lower
    const float w = fit.widestLine, h = fit.neededHeight;
    // Screen y grows upward, so the row is turned round: upper text takes all the spare height
    // below it. In a box at y 100, 60 high, a block of 40 starts at 120 when upper, 110 when
    // middle and 100 when lower. A block of 80 makes the spare height -20, so upper text starts at
    // 80 and spills out underneath.
    return {r.x + (r.width - w) * column, r.y + (r.height - h) * (1 - row), w, h};
}

struct Screen {
    int width, height;
};

// Each pair of screen size and text size gets a fresh world and scene; within it the languages
// change, and within a language the views. Whatever a view or language leaves behind is therefore
// seen by the next one, which is why texts, shown flags and box sizes are set again in the loops.
TEST(TextOverlap, NoTextRunsIntoAnotherOrAControlOnAnyScreenSizeAndLanguage) {
    eng::SdlTtfFont font("");
    // The ink rectangles are measured with this font, so nothing below means anything without it
    // and the test stops here.
    ASSERT_TRUE(font.Ready()) << "no DejaVuSans.ttf (Debian's fonts-dejavu-core)";
    eng::UiAtlas atlas;
    eng::TextLayout layout(&font, atlas);
    // Goes up by one for each label measured and is not reset between scenes, because the one
    // layout serves them all.
    int64_t frame = 0;
    // Clashes are gathered instead of reported on the spot, so a single run shows them for all
    // sizes, languages and views.
    std::vector<std::string> failures;
    int checked = 0;
    for (Screen screen : {Screen{1024, 768}, Screen{1920, 1080}})
        for (int32_t textSize : AccessibilitySettings::kTextSizes) {
            test::TestWorld world;
            scene::GameScene s =
                scenetest::BuildMeasuredScene(world, screen.width, screen.height, textSize);
            // Read only after the scene is built, since BuildMeasuredScene is what provides the
            // measurer. Both belong to this round's world and must be fetched again for the next.
            eng::ui::UiSystem& ui = *eng::ui::UiSystem::Of(world.engine());
            eng::ui::TextMeasurer& measurer = *eng::ui::TextMeasurer::Current();
            // The banner lies along the bottom edge and y grows upward, so its height is also the
            // lowest y a text or control may reach.
            const float bannerTop = eng::AdNetwork::Current().BannerHeight(
                eng::AdSize::Banner, screen.width, screen.height);
            // Collected once per scene. The loops below only change texts, sizes and shown flags,
            // so the pointers hold until the world goes at the end of the round.
            std::vector<TextBoxGrowth*> growths;
            std::vector<eng::ui::Text*> labels;
            std::vector<eng::ui::Control*> controls;
            for (eng::Transform* root : world.scene().Roots()) {
                for (TextBoxGrowth* g : root->sceneObject().FindBelow<TextBoxGrowth>(true))
                    growths.push_back(g);
                for (eng::ui::Text* t : root->sceneObject().FindBelow<eng::ui::Text>(true))
                    labels.push_back(t);
                for (auto* b : root->sceneObject().FindBelow<eng::ui::Button>(true))
                    controls.push_back(b);
                for (auto* b : root->sceneObject().FindBelow<eng::ui::Slider>(true))
                    controls.push_back(b);
                for (auto* b : root->sceneObject().FindBelow<eng::ui::Toggle>(true))
                    controls.push_back(b);
            }
            // What is hidden before each view: the direct children of both canvases. A missing
            // canvas adds nothing, as the loop's condition tests it first. The caption panel is
            // added by itself, so that it goes away after the caption view wherever it sits in the
            // tree.
            std::vector<eng::SceneObject*> screens;
            for (eng::SceneObject* canvas : {s.canvas.Get(), s.dialogCanvas.Get()})
                for (int i = 0; canvas && i < canvas->transform().ChildCount(); ++i)
                    screens.push_back(&canvas->transform().Child(i)->sceneObject());
            if (Captions* c = s.captions.Get())
                if (eng::SceneObject* panel = c->panel.Get()) screens.push_back(panel);
            for (const auto& language : kOfferedLanguages) {
                // Must come before Written, which looks its texts up in the language current at
                // the time of the call.
                Localization::ChangeLanguage(language.english);
                const scenetest::Candidates written = scenetest::Written(s);
                ui.Refresh();
                // Each label shows the text of all it may show that takes the most lines.
                for (eng::ui::Text* label : labels) {
                    // The texts the game's code writes come first, then the label's own key. A
                    // label with neither keeps the text it has, but it is still checked for
                    // overlaps below.
                    std::vector<std::string> texts;
                    if (auto it = written.find(label); it != written.end())
                        texts = it->second;
                    else if (auto* key = label->Get<LocalizedText>())
                        texts.push_back(scenetest::Text(key->localizationKey));
                    else
                        continue;  // the scene's own (names, digits, arrows)
                    std::string tallest;
                    // Starting below zero lets even a text without height be chosen. The
                    // comparison is strict, so the first of several equally tall texts wins.
                    float most = -1;
                    for (const std::string& t : texts) {
                        label->text = t;
                        const eng::ui::TextRoom room = measurer.Measure(*label);
                        if (room.height > most) most = room.height, tallest = t;
                    }
                    // The loop leaves the last text tried in the label, so the tallest has to be
                    // put back.
                    label->text = tallest;
                }
                for (const View& view : Views()) {
                    // Everything is hidden first, or the previous view's screen would remain and
                    // be reported as running into this one.
                    for (eng::SceneObject* o : screens)
                        o->SetShown(false);
                    view.show(s);
                    // The boxes are fitted after the texts are set and the view is shown, and the
                    // interface is refreshed before any rectangle is read. In another order the
                    // check would use places from the previous view or language.
                    for (TextBoxGrowth* g : growths)
                        g->Fit();
                    ui.Refresh();
                    const std::string where =
                        std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " +
                        std::to_string(textSize) + "% " + language.english + " " + view.name + ": ";
                    // The object stays with its rectangle because Related needs its place in the
                    // tree and the message its path.
                    struct Placed {
                        eng::SceneObject* object;
                        Rect rect;
                    };
                    std::vector<Placed> texts, shown;
                    // Hidden, empty and fully transparent labels are left out, as the player sees
                    // nothing of them.
                    for (eng::ui::Text* label : labels)
                        if (label->sceneObject().IsShownInTree() && !label->text.empty() &&
                            label->color.a > 0)
                            texts.push_back({&label->sceneObject(), Ink(*label, layout, ++frame)});
                    for (eng::ui::Control* c : controls)
                        if (c->sceneObject().IsShownInTree())
                            shown.push_back({&c->sceneObject(), c->Layout().ScreenRect()});
                    auto fail = [&](const std::string& what) { failures.push_back(where + what); };
                    for (size_t i = 0; i < texts.size(); ++i) {
                        ++checked;
                        // Starting at i + 1 compares each pair of texts once and never a text with
                        // itself. Controls are compared with texts only, not with one another.
                        for (size_t j = i + 1; j < texts.size(); ++j)
                            if (!Related(*texts[i].object, *texts[j].object) &&
                                Overlap(texts[i].rect, texts[j].rect))
                                fail(texts[i].object->Path() + " " + Describe(texts[i].rect) +
                                     " runs into " + texts[j].object->Path() + " " +
                                     Describe(texts[j].rect));
                        for (const Placed& c : shown)
                            if (!Related(*texts[i].object, *c.object) &&
                                Overlap(texts[i].rect, c.rect))
                                fail(texts[i].object->Path() + " " + Describe(texts[i].rect) +
                                     " runs into " + c.object->Path() + " " + Describe(c.rect));
                    }
                    // Texts and controls are both held to the screen's edges.
                    for (const auto* list : {&texts, &shown})
                        for (const Placed& p : *list) {
                            const Rect& r = p.rect;
                            // Half a pixel is allowed for rounding: on a screen 1024 wide a right
                            // edge at 1024.4 passes and one at 1024.6 fails.
                            if (r.x < -0.5f || r.y < bannerTop - 0.5f ||
                                r.x + r.width > screen.width + 0.5f ||
                                r.y + r.height > screen.height + 0.5f)
                                fail(p.object->Path() + " " + Describe(r) +
                                     " leaves the screen above the banner (from " +
                                     std::to_string(int(bannerTop)) + ")");
                        }
                }
            }
        }
    // Guards against an empty pass: if the views showed nothing, there would be no failures
    // either. The count is of visible texts over all rounds.
    EXPECT_GT(checked, 1000);
    EXPECT_TRUE(failures.empty()) << failures.size() << " overlaps, first ones:\n"
                                  << [&] {
                                         std::string out;
                                         // The message gives the full count but lists at most 60,
                                         // to stay readable when one bad label fails in many
                                         // languages.
                                         for (size_t i = 0; i < failures.size() && i < 60; ++i)
                                             out += failures[i] + "\n";
                                         return out;
                                     }();
}

}  // namespace
