// Every text the game can show fits its box, in every language at three screen shapes, measured
// with the real font the window draws with (the renderer's text layout over the SDL_ttf font,
// which needs no GL context to measure). A label's candidates are its own key's text for the
// scene's localized labels, and for the labels the game writes, every text the game may write
// there.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SceneTexts.h"
#include "TestWorld.h"
#include "engine/backend/sdl_ttf/SdlTtfFont.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/StaticData.h"
#include "game/effects/SelectedItemAnimatedPopup.h"
#include "game/localization/LanguageNames.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationController.h"
#include "game/localization/LocalizedText.h"
#include "game/scene/GameScene.h"
#include "game/scene/LoadoutSummary.h"
#include "game/shell/AccessibilitySettings.h"
#include "game/ui/Captions.h"
#include "game/ui/DialogueBox.h"
#include "game/ui/RizurIvovideTip.h"
#include "game/ui/TextBoxGrowth.h"

namespace {

using scenetest::Candidates;
using scenetest::Text;
using scenetest::Written;

// Lays out the texts a label may show in that label's box and reports the ones that do not fit,
// for three screen shapes, the offered text sizes and the offered languages. A fresh world and
// scene are built for one screen and text size, and their labels and growing boxes gathered. In
// each language a label's possible texts are put into it one at a time, the boxes refitted and the
// text laid out at the box's on-screen scale. Misfits collect in one list that is judged at the
// end.
struct Screen {
    int width, height;
};

TEST(TextFit, EveryTextFitsItsBoxInEveryLanguageScreenShapeAndTextSize) {
    eng::SdlTtfFont font("");
    // Nothing can be measured without the font, so the test stops here instead of listing misfits.
    ASSERT_TRUE(font.Ready()) << "no DejaVuSans.ttf (Debian's fonts-dejavu-core)";
    eng::UiAtlas atlas;
    eng::TextLayout layout(&font, atlas);
    // Goes up before each Fit call and is not reset per screen or language, so no two measurements
    // share a frame number.
    int64_t frame = 0;
    std::vector<std::string> failures;
    int measured = 0;
    for (Screen screen : {Screen{1024, 768}, Screen{1920, 1080}, Screen{2400, 1080}})
        for (int32_t textSize : AccessibilitySettings::kTextSizes) {
            test::TestWorld world;
            // The boxes grow with their text as the window's do.
            scene::GameScene s =
                scenetest::BuildMeasuredScene(world, screen.width, screen.height, textSize);
            std::vector<TextBoxGrowth*> growths;
            for (eng::Transform* root : world.scene().Roots())
                for (TextBoxGrowth* g : root->sceneObject().FindBelow<TextBoxGrowth>(true))
                    growths.push_back(g);
            // Both lists are gathered once per scene and used for every language, so nothing in
            // the loops below may add or destroy labels or boxes.
            std::vector<eng::ui::Text*> labels;
            for (eng::Transform* root : world.scene().Roots())
                for (eng::ui::Text* t : root->sceneObject().FindBelow<eng::ui::Text>(true))
                    labels.push_back(t);
            for (const auto& language : kOfferedLanguages) {
                // The language changes before the candidates are asked for, because Written gives
                // its texts in the current language.
                Localization::ChangeLanguage(language.english);
                Candidates written = Written(s);
                eng::ui::UiSystem::Of(world.engine())->Refresh();
                for (eng::ui::Text* label : labels) {
                    std::vector<std::string> texts;
                    // Texts the game writes win over a label's own key: a label with both is
                    // measured with the written ones.
                    if (auto it = written.find(label); it != written.end())
                        texts = it->second;
                    else if (auto* key = label->Get<LocalizedText>())
                        texts.push_back(Text(key->localizationKey));
                    else
                        texts.push_back(label->text);  // the scene's own (names, digits, arrows)
                    // Put back after the last candidate, so other labels are measured beside this
                    // label's own text and not its last trial.
                    const std::string kept = label->text;
                    for (const std::string& t : texts) {
                        // The order matters: the boxes grow to the new text, the refresh follows,
                        // and after that the box and its scale are read.
                        label->text = t;
                        for (TextBoxGrowth* g : growths)
                            g->Fit(true);
                        eng::ui::UiSystem::Of(world.engine())->Refresh();
                        eng::ui::RectLayout& box = label->Layout();
                        const eng::Vec2 o = box.LocalToScreen({0, 0}),
                                        x = box.LocalToScreen({1, 0});
                        // Screen length of one local unit, right for a turned box too: (0,0) at
                        // (100,50) and (1,0) at (101.5,50) give 1.5.
                        const float scale = std::hypot(x.x - o.x, x.y - o.y);
                        eng::TextFit fit = layout.Fit(*label, box.LocalRect(), scale, ++frame);
                        ++measured;
                        // A text that could not be measured counts as a misfit.
                        if (fit.measured && fit.fits) continue;
                        failures.push_back(std::to_string(screen.width) + "x" +
                                           std::to_string(screen.height) + " " +
                                           std::to_string(textSize) + "% " + language.english +
                                           " " + label->sceneObject().Path() + ": '" + t +
                                           "' needs " + std::to_string(int(fit.widestLine)) + "x" +
                                           std::to_string(int(fit.neededHeight)) + " px in " +
                                           std::to_string(int(fit.boxWidth)) + "x" +
                                           std::to_string(int(fit.boxHeight)));
                    }
                    label->text = kept;
                }
            }
        }
    // Had no labels been found, the list of misfits would be empty too; the count keeps that from
    // passing.
    EXPECT_GT(measured, 1000);
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts do not fit, first ones:\n"
                                  << [&] {
                                         // Runs only when the check fails. It prints at most 40
                                         // misfits, while the number before it counts them all.
                                         std::string out;
                                         for (size_t i = 0; i < failures.size() && i < 40; ++i)
                                             out += failures[i] + "\n";
                                         return out;
                                     }();
}

}  // namespace
