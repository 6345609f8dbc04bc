// The accessibility parts of the scene: the settings button on the start screen's title card
// with its dialog on the dialog canvas, the captions on a canvas of their own over the screens
// and dialogs, and the boxes that grow with their text on the screens' and dialogs' canvases.

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/Director.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/shell/BannerSafeArea.h"
#include "game/ui/AccessibilityPanel.h"
#include "game/ui/Captions.h"
#include "game/ui/TextBoxGrowth.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
}  // namespace

void BuildAccessibility(GameScene& s, eng::Scene& scene) {
    eng::SceneObject* startScreen = s.ui->startScreen.Get();
    eng::Transform* card = startScreen ? startScreen->transform().Find("TitleCard") : nullptr;
    AccessibilityPanel* panel = AccessibilityPanel::Build(
        card ? eng::Parent(card) : eng::Parent(startScreen), s.dialogCanvas.Get());
    s.accessibilityPanel = panel;
    // Between the title and Play, where a first look finds it; the card makes room for it
    // (still clear of the partner link above and the fact below).
    if (card) Element(&card->sceneObject()).Pos({60, 100}).Size({700, 550});
    Element(&panel->gearButton->sceneObject()).Anchor(anchor::Bottom).Pos({0, 232}).Size({440, 90});
    Element dialog(panel->dialog.Get());
    dialog.Add<eng::ScreenMarker>([](eng::ScreenMarker& m) { m.kind = eng::ScreenKind::Dialog; });
    // In the game's skin, like the other dialogs, and above the banner strip like them.
    dialog.Add<BannerSafeArea>();
    if (auto skin = SpriteOrNull(names::kPanelDark))
        dialog.Child("Frame").Sprite(skin).Color(look::kLight);
    if (auto skin = SpriteOrNull(names::kButton)) {
        dialog.Child("Frame/CloseButton").Sprite(skin).Color(look::kLight);
        // A quiet button beside Play, as Back is beside Confirm.
        Element(&panel->gearButton->sceneObject()).Sprite(skin).Color(look::kQuiet);
    }

    s.captionCanvas = make::Canvas(scene, "CaptionCanvas", 20)
                          .ScaleWithScreen(look::kReference, look::kMatchHeight)
                          .object();
    s.captions = Captions::Build(s.captionCanvas.Get());
    // The accident's caption follows what the grip model plays out.
    if (Captions* c = s.captions.Get())
        c->accidentOnScreen = [] {
            const Director* d = Director::SharedDirector.Get();
            return d ? d->AccidentOnScreen() : AccidentType::NONE;
        };

    // The captions size their strip themselves.
    for (eng::SceneObject* canvas : {s.canvas.Get(), s.dialogCanvas.Get()})
        if (canvas) Element(canvas).Add<TextBoxGrowth>();
}

}  // namespace scene
