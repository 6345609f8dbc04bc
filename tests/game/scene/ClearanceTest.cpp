// What stands beside what on the screen, at every supported screen shape: the carousel items of
// each category stay clear of the worker they dress (the worker's box is what his shown parts
// cover on the screen, the items' what their pictures' opaque pixels cover), and the selected-
// items bar, drawn over the dimmer while a warning shows, stays clear of the warning's frame
// and its title band, with the longest warning at every text size.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "SceneTexts.h"
#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/carousel/CarouselLayoutScrollController.h"
#include "game/shell/AccessibilitySettings.h"
#include "game/ui/DialogueBox.h"
#include "game/ui/TextBoxGrowth.h"
#include "game/ui/UIManager.h"

namespace {

struct Screen {
    int width, height;
};
const Screen kScreens[] = {{800, 600},   {1024, 768}, {1440, 960}, {1280, 720},
                           {1920, 1080}, {844, 390},  {2400, 1080}};

std::string Name(Screen s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// A box on the screen in pixels, grown point by point.
struct Box {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = -std::numeric_limits<float>::max(), y1 = x1;
    void Add(float x, float y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    bool Empty() const { return x1 < x0; }
    std::string Describe() const {
        return "[" + std::to_string(int(x0)) + ".." + std::to_string(int(x1)) + " x " +
               std::to_string(int(y0)) + ".." + std::to_string(int(y1)) + "]";
    }
};

// Overlap of more than a pixel each way (touching is not overlapping).
bool Overlap(const Box& a, const Box& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 1 &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 1;
}

Box OfRect(const eng::ui::Rect& r) {
    Box b;
    b.Add(r.x, r.y);
    b.Add(r.x + r.width, r.y + r.height);
    return b;
}

// What the shown meshes under `root` cover on the screen.
Box MeshesOnScreen(eng::SceneObject& root, const eng::Camera& cam) {
    Box b;
    for (eng::MeshRenderer* r : root.FindBelow<eng::MeshRenderer>(true)) {
        if (!r->sceneObject().IsShownInTree() || !r->mesh) continue;
        const eng::Mat4& m = r->transform().LocalToWorldMatrix();
        for (const eng::Vec3& v : r->mesh->vertices) {
            const eng::Vec3 s = cam.WorldToScreen(m.MultiplyAffine(v));
            if (s.z > 0) b.Add(s.x, s.y);
        }
    }
    return b;
}

// What a sprite's opaque pixels cover on the screen.
Box PictureOnScreen(eng::SpriteRenderer& r, const eng::Camera& cam) {
    Box b;
    const eng::Sprite* sprite = r.sprite.get();
    if (!sprite || !sprite->texture || sprite->pixelsPerUnit <= 0) return b;
    const eng::Texture& tex = *sprite->texture;
    const eng::TextureRect& rect = sprite->rect;
    Box opaque;  // in the rectangle's pixels
    for (int y = 0; y < static_cast<int>(rect.height); ++y)
        for (int x = 0; x < static_cast<int>(rect.width); ++x) {
            const int tx = static_cast<int>(rect.x) + x, ty = static_cast<int>(rect.y) + y;
            if (tx < 0 || ty < 0 || tx >= tex.width || ty >= tex.height) continue;
            const size_t at = (static_cast<size_t>(ty) * static_cast<size_t>(tex.width) +
                               static_cast<size_t>(tx)) *
                                  4 +
                              3;
            if (at < tex.pixels.size() && tex.pixels[at] > 32) {
                opaque.Add(static_cast<float>(x), static_cast<float>(y));
                opaque.Add(static_cast<float>(x + 1), static_cast<float>(y + 1));
            }
        }
    if (opaque.Empty()) return b;
    const eng::Mat4& m = r.transform().LocalToWorldMatrix();
    for (float px : {opaque.x0, opaque.x1})
        for (float py : {opaque.y0, opaque.y1}) {
            const eng::Vec3 local{(px - sprite->pivot.x * rect.width) / sprite->pixelsPerUnit,
                                  (py - sprite->pivot.y * rect.height) / sprite->pixelsPerUnit, 0};
            const eng::Vec3 s = cam.WorldToScreen(m.MultiplyAffine(local));
            b.Add(s.x, s.y);
        }
    return b;
}

TEST(Clearance, NoCarouselItemOverlapsTheWorkerOnAnyScreen) {
    for (Screen screen : kScreens) {
        SCOPED_TRACE(Name(screen));
        test::TestWorld world;
        scene::GameScene s = scenetest::BuildMeasuredScene(world, screen.width, screen.height, 100);
        UIManager& ui = *s.ui;
        // To the loadout through the game's own steps: past the splash, Play, the 3D button,
        // the caution's OK.
        world.StepSeconds(4.5f);
        ui.OnPlayButtonPressed();
        world.StepSeconds(1.5f);
        ui.DisplayIntro3();
        world.Step(2);
        ASSERT_TRUE(ui.introPopup && !ui.introPopup->buttons.empty());
        ui.introPopup->buttons[0]->OnClick.Raise();
        world.StepSeconds(1.0f);
        const eng::Camera* cam = eng::Camera::Main();
        ASSERT_NE(cam, nullptr);
        eng::SceneObject* worker = ui.model.Get();
        ASSERT_NE(worker, nullptr);
        int checked = 0;
        for (int category = 0; category < 7; ++category) {
            SCOPED_TRACE("category " + std::to_string(category));
            if (CarouselLayoutScrollController* open = ui.OpenCarousel()) {
                const Box body = MeshesOnScreen(*worker, *cam);
                ASSERT_FALSE(body.Empty());
                for (eng::SpriteRenderer* item :
                     open->sceneObject().FindBelow<eng::SpriteRenderer>(true)) {
                    if (!item->sceneObject().IsShownInTree()) continue;
                    const Box picture = PictureOnScreen(*item, *cam);
                    if (picture.Empty()) continue;
                    ++checked;
                    EXPECT_FALSE(Overlap(picture, body))
                        << item->sceneObject().Path() << " " << picture.Describe()
                        << " overlaps the worker " << body.Describe();
                }
            }
            ui.OnDoneButtonPressed();
            world.StepSeconds(2.6f);
        }
        EXPECT_GT(checked, 12);
    }
}

// The longest of the texts the game writes into `label`.
std::string Longest(const scenetest::Candidates& written, eng::ui::Text* label) {
    std::string longest;
    if (auto it = written.find(label); it != written.end())
        for (const std::string& t : it->second)
            if (t.size() > longest.size()) longest = t;
    return longest;
}

// The bar over each dialog (the warning naming every problem, the caution, the quit prompt) and
// over the outcome card, each with its longest text: clear of the frame and its band, of the
// language button, on the screen above the banner, and big enough to read its marks.
TEST(Clearance, TheBarStaysClearOfTheDialogsAndTheOutcomeAtEveryTextSize) {
    enum class Over { Warning, Caution, Quit, Outcome };
    for (Screen screen : kScreens)
        for (int32_t textSize : AccessibilitySettings::kTextSizes)
            for (Over over : {Over::Warning, Over::Caution, Over::Quit, Over::Outcome}) {
                SCOPED_TRACE(Name(screen) + " at " + std::to_string(textSize) + "% over dialog " +
                             std::to_string(static_cast<int>(over)));
                test::TestWorld world;
                scene::GameScene s =
                    scenetest::BuildMeasuredScene(world, screen.width, screen.height, textSize);
                UIManager& ui = *s.ui;
                const scenetest::Candidates written = scenetest::Written(s);
                eng::Transform* frame = nullptr;
                eng::Transform* band = nullptr;
                eng::SceneObject* dialog = nullptr;
                if (over != Over::Outcome) {
                    DialogueBox* box = over == Over::Warning   ? ui.warningPopup.Get()
                                       : over == Over::Caution ? ui.introPopup.Get()
                                                               : s.quitPrompt.Get();
                    ASSERT_NE(box, nullptr);
                    ASSERT_TRUE(box->message && box->title);
                    box->title->text = Longest(written, box->title.Get());
                    box->message->text = Longest(written, box->message.Get());
                    ASSERT_FALSE(box->message->text.empty());
                    dialog = &box->sceneObject();
                    frame = box->transform().Find("Frame");
                    ASSERT_NE(frame, nullptr);
                    band = frame->Find("Band");
                    ASSERT_TRUE(band || over == Over::Quit);  // the prompt has no title
                } else {
                    ASSERT_TRUE(ui.accidentScreen && ui.accidentDescriptionDisplay &&
                                ui.accidentNameDisplay);
                    ui.accidentNameDisplay->text = Longest(written, ui.accidentNameDisplay.Get());
                    ui.accidentDescriptionDisplay->text =
                        Longest(written, ui.accidentDescriptionDisplay.Get());
                    dialog = ui.accidentScreen.Get();
                    frame = ui.accidentScreen->transform().Find("Card");
                    ASSERT_NE(frame, nullptr);
                }
                eng::SceneObject* bar = ui.selectedItemsHUD.Get();
                eng::SceneObject* language = ui.languageButton.Get();
                ASSERT_TRUE(bar && language);
                bar->SetShown(true);
                language->SetShown(true);
                world.Step(2);
                const eng::ui::Rect built = eng::ui::RectLayout::Of(*bar).ScreenRect();
                dialog->SetShown(true);
                world.Step(3);
                const Box barBox = OfRect(eng::ui::RectLayout::Of(*bar).ScreenRect());
                const Box frameBox =
                    OfRect(eng::ui::RectLayout::Of(frame->sceneObject()).ScreenRect());
                EXPECT_FALSE(Overlap(barBox, frameBox))
                    << "bar " << barBox.Describe() << " frame " << frameBox.Describe();
                if (band) {
                    const Box bandBox =
                        OfRect(eng::ui::RectLayout::Of(band->sceneObject()).ScreenRect());
                    EXPECT_FALSE(Overlap(barBox, bandBox))
                        << "bar " << barBox.Describe() << " band " << bandBox.Describe();
                }
                const Box languageBox = OfRect(eng::ui::RectLayout::Of(*language).ScreenRect());
                EXPECT_FALSE(Overlap(barBox, languageBox))
                    << "bar " << barBox.Describe() << " language " << languageBox.Describe();
                // The bar stays big enough to read its marks: a slot at least a third of its
                // 16:9 size.
                const Box slot = OfRect(
                    eng::ui::RectLayout::Of(ui.categoryButtons[0]->sceneObject()).ScreenRect());
                EXPECT_GE(slot.x1 - slot.x0, 34.0f * static_cast<float>(screen.height) / 1080.0f);
                const float banner = eng::AdNetwork::Current().BannerHeight(
                    eng::AdSize::Banner, screen.width, screen.height);
                EXPECT_GE(barBox.y0, banner - 0.5f);
                EXPECT_LE(barBox.y1, static_cast<float>(screen.height) + 0.5f);
                EXPECT_GE(barBox.x0, -0.5f);
                EXPECT_LE(barBox.x1, static_cast<float>(screen.width) + 0.5f);
                // Back as built once the frame hides.
                dialog->SetShown(false);
                world.Step(2);
                const eng::ui::Rect after = eng::ui::RectLayout::Of(*bar).ScreenRect();
                EXPECT_NEAR(after.x, built.x, 0.5f);
                EXPECT_NEAR(after.y, built.y, 0.5f);
                EXPECT_NEAR(after.width, built.width, 0.5f);
                EXPECT_NEAR(after.height, built.height, 0.5f);
            }
}

}  // namespace
