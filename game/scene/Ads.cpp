// The ads' part of the scene: the ad manager with the designer's ad units (its banner shows for
// the whole run) and the waiting indicator, a spinner over everything, that it hides when an ad
// answers and the ad check shows around an interstitial.

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Image.h"
#include "game/effects/LoadingImage.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/shell/InstallAdManager.h"

namespace scene {

void BuildAds(GameScene& s, eng::Scene& scene) {
    namespace make = eng::ui::make;
    auto preloader = make::Panel(s.dialogCanvas.Get(), "Preloader", look::kDimmer).Hidden();
    auto spinner = make::Image(preloader, "Spinner")
                       .Anchor(eng::ui::anchor::Center)
                       .Size({160, 160})
                       .CatchPointer(false);
    if (auto sprite = SpriteOrNull(names::kSpinner))
        spinner.Sprite(sprite);
    else
        spinner.Color(look::kAccent);
    spinner.Add<LoadingImage>([](LoadingImage& l) { l.speed = 270; });
    preloader.Add<eng::ScreenMarker>(
        [](eng::ScreenMarker& m) { m.kind = eng::ScreenKind::Overlay; });
    s.preloader = preloader.object();
    InstallAdManager(scene, preloader.object());
}

}  // namespace scene
