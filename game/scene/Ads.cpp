// The ads' part of the scene: the ad manager with the designer's ad units (its banner shows for
// the whole run) and the waiting indicator, a spinner over everything, that it hides when an ad
// answers and the ad check shows around an interstitial. The simulated network shows the
// game's house advertisement for safety gear, labelled "Ad" in the player's language, so a
// simulated ad is never taken for a fault.

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/ScreenMarker.h"
#include "engine/scene/Spawn.h"
#include "engine/sdk/SimulatedAdNetwork.h"
#include "engine/ui/Image.h"
#include "game/effects/LoadingImage.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationKey.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/scene/art/AssetNames.h"
#include "game/shell/InstallAdManager.h"

namespace scene {

namespace {

// Writes the ads' label in the current language, and again on each change of language. The
// label itself stays hidden: the ads draw it, no canvas does, and no screen check measures it.
class AdLabelText : public eng::Behaviour {
  public:
    eng::Ref<eng::ui::Text> label;

  protected:
    void OnCreated() override {
        Localization::SubscribeLanguageChanged([this] { Write(); }, this);
    }
    void OnStarted() override { Write(); }
    void OnDestroyed() override { Localization::UnsubscribeLanguageChanged(this); }

  private:
    void Write() {
        if (eng::ui::Text* t = label.Get())
            t->text = Localization::LocalizedString(LocalizationKey("Ad")).value_or("Ad");
    }
};

}  // namespace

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

    auto* simulated = dynamic_cast<eng::SimulatedAdNetwork*>(&eng::AdNetwork::Current());
    if (!simulated) return;  // a real network draws its own ads
    const eng::AssetRegistry& art = eng::AssetRegistry::Current();
    simulated->houseAd.banner = art.FindTexture(art::kAdBannerTexture);
    simulated->houseAd.card = art.FindTexture(art::kAdCardTexture);
    // Drawn by the ads themselves, not on a canvas: the label only holds the text and look.
    eng::ui::Text* label = nullptr;
    eng::Spawn(scene, "AdLabel").Hidden().Add<eng::ui::Text>([&](eng::ui::Text& t) {
        t.fontSize = 13;
        t.fontStyle = eng::ui::FontStyle::Bold;
        t.alignment = eng::ui::TextAlign::Center;
        t.color = eng::Rgba::White();
        t.followsTextScale = false;  // the ad's tab keeps its size
        label = &t;
    });
    eng::Spawn(scene, "AdLabelText").Add<AdLabelText>([&](AdLabelText& w) { w.label = label; });
    simulated->houseAd.label = label;
}

}  // namespace scene
