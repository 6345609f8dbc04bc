// The two screen canvases (screens under dialogs), both scaled with the screen's height from
// the reference resolution, and the language button with its popup of languages, which lives
// over every screen from the start screen on.

#include "engine/render/Texture.h"
#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/localization/LanguageNames.h"
#include "game/localization/LocalizationController.h"
#include "game/scene/AssetNames.h"
#include "game/scene/HideWhileShown.h"
#include "game/scene/SceneParts.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {

using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;

// A flag picture by its language's name; the art's, else a plain swatch of the same name, so
// the set of offered languages never depends on the art being there.
std::shared_ptr<const eng::Sprite> Flag(const char* language, size_t index) {
    if (auto f = SpriteOrNull(language)) return f;
    static constexpr eng::Rgba kSwatch[] = {{0.1f, 0.2f, 0.5f, 1},  {0.1f, 0.1f, 0.1f, 1},
                                            {0.1f, 0.3f, 0.7f, 1},  {0.8f, 0.1f, 0.1f, 1},
                                            {0.1f, 0.6f, 0.2f, 1},  {0.1f, 0.55f, 0.3f, 1},
                                            {0.85f, 0.85f, 0.9f, 1}};
    return eng::Sprite::Make(language, eng::Texture::Solid(language, 6, 4, kSwatch[index % 7]),
                             100);
}

}  // namespace

void BuildCanvases(GameScene& s, eng::Scene& scene) {
    s.canvas = make::Canvas(scene, "Canvas", 0)
                   .ScaleWithScreen(look::kReference, look::kMatchHeight)
                   .object();
    s.dialogCanvas = make::Canvas(scene, "DialogCanvas", 10)
                         .ScaleWithScreen(look::kReference, look::kMatchHeight)
                         .object();
    if (s.canvas) s.ui->canvas0 = s.canvas->Get<eng::ui::Canvas>();
    if (s.dialogCanvas) s.ui->canvas1 = s.dialogCanvas->Get<eng::ui::Canvas>();
}

// The language button (top right of the screens) and its popup on the dialog canvas. Built
// after the screens so it draws over them; the splash, built last, still covers it.
void BuildLanguageChoice(GameScene& s) {
    Element button = make::Button(s.canvas.Get(), "LanguageButton", "", look::kSmallSize)
                         .Anchor(anchor::TopRight)
                         .Pos({-30, -30})
                         .Size({400, 90})  // room for the longest name at the largest text size
                         .Color(look::kPanel);
    if (auto skin = SpriteOrNull(names::kPanelDark)) button.Sprite(skin).Color(look::kLight);
    ClickSound(button);
    s.ui->languageButton = button.object();
    button.Child("Label")
        .Stretch({110, 0}, {-10, 0})
        .Align(eng::ui::TextAlign::MiddleLeft)
        .Color(SpriteOrNull(names::kPanelDark) ? look::kInk : look::kLight)
        .FontSize(look::kBodySize);
    Element flag = make::Image(button, "Flag")
                       .Anchor(anchor::Left)
                       .Pos({15, 0})
                       .Size({84, 56})
                       .CatchPointer(false);

    // Under the popup, over everything else: a tap outside the popup closes it and reaches
    // nothing under it.
    Element shade = make::Button(s.dialogCanvas.Get(), "LanguagePopupShade", "", look::kSmallSize)
                        .Stretch()
                        .Color({0, 0, 0, 0.01f})
                        .Hidden();
    if (auto* b = shade.Get<eng::ui::Button>()) b->focusable = false;
    Element popup = SkinPanel(s.dialogCanvas.Get(), "LanguagePopup", false)
                        .Anchor(anchor::TopRight)
                        .Pos({-30, -130})
                        .Size({420, 20 + 84 * static_cast<float>(kOfferedLanguages.size())})
                        .Hidden();
    popup.Add<eng::ScreenMarker>([](eng::ScreenMarker& m) { m.kind = eng::ScreenKind::Dialog; });
    popup.Add<ShowWhileShown>([&](ShowWhileShown& w) { w.shows = {shade.object()}; });
    LocalizationController* controller = nullptr;
    eng::Spawn(s.canvas.Get(), "LocalizationController").Add(controller);
    s.ui->localizationController = controller;
    controller->languageButtonText = button.Child("Label").object();
    controller->languageButtonFlag = flag.object();
    controller->languagePopup = popup.object();
    for (size_t i = 0; i < kOfferedLanguages.size(); ++i) {
        const char* english = kOfferedLanguages[i].english;
        auto sprite = Flag(english, i);
        controller->flags.push_back(sprite);
        // Each entry is labelled with the language's own name and chooses it.
        Element entry = make::Button(popup, english, NativeLanguageName(english), look::kBodySize)
                            .Anchor(anchor::Top)
                            .Pos({0, -10 - 84 * static_cast<float>(i)})
                            .Size({400, 76})
                            .Color({1, 1, 1, 0.06f});
        entry.Child("Label")
            .Stretch({110, 0}, {0, 0})
            .Align(eng::ui::TextAlign::MiddleLeft)
            .Color(look::kInk);
        make::Image(entry, "Flag", sprite)
            .Anchor(anchor::Left)
            .Pos({14, 0})
            .Size({78, 52})
            .CatchPointer(false);
        ClickSound(entry);
        eng::Ref<LocalizationController> c = controller;
        std::string name = english;
        entry.OnClick([c, name] {
            if (!c) return;
            c->OnClickLanguageButton(name);
            c->OnClickButton();  // the choice made, the list closes
        });
    }
    eng::Ref<LocalizationController> c = controller;
    button.OnClick([c] {
        if (c) c->OnClickButton();
    });
    shade.OnClick([c] {
        if (c) c->ClosePopup();
    });
}

}  // namespace scene
