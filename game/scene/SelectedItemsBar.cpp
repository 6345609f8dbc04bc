// The selected-items bar at the top right, under the language button: one slot per category (by
// LoadoutObjectType) that shows the confirmed item's picture and opens its category when tapped;
// smaller on narrow screens, so it stays clear of the confirmation's enlarged worker.
// The warning's category overlays sit on the slots of apron, gloves, face, disc and grip. The
// confirmation popup flies a confirmed item's picture from the carousel to the screen's middle and
// on into its slot.

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/effects/FadeinFadeOut.h"
#include "game/effects/SelectedItemAnimatedPopup.h"
#include "game/scene/AssetNames.h"
#include "game/scene/NarrowScreenScale.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;

constexpr float kSlot = 100;
constexpr float kGap = 8;
// The categories with an overlay, in overlay order: apron, gloves, face, disc, grip.
constexpr int kOverlaySlots[5] = {0, 1, 2, 3, 6};

// The overlay pictures: the art's, else a plain frame (no warning) and a heavy ring with a
// bar across (a warning), told apart by shape as well as colour.
std::shared_ptr<const eng::Sprite> OverlaySprite(bool alert) {
    if (auto sprite = SpriteOrNull(alert ? names::kOverlayAlert : names::kOverlayPlain))
        return sprite;
    const int n = 64;
    auto tex = std::make_shared<eng::Texture>();
    tex->name = alert ? "OverlayAlert" : "OverlayPlain";
    tex->width = tex->height = n;
    tex->pixels.assign(static_cast<size_t>(n * n * 4), 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int edge = std::min(std::min(x, y), std::min(n - 1 - x, n - 1 - y));
            bool on = alert ? (edge < 8 || (y >= n / 2 - 4 && y < n / 2 + 4 && (x + y) % 2 == 0))
                            : edge < 3;
            if (!on) continue;
            uint8_t* p = &tex->pixels[static_cast<size_t>((y * n + x) * 4)];
            p[0] = alert ? 220 : 240;
            p[1] = alert ? 30 : 240;
            p[2] = alert ? 25 : 240;
            p[3] = alert ? 235 : 160;
        }
    return eng::Sprite::Make(
        alert ? std::string(names::kOverlayAlert) : std::string(names::kOverlayPlain), tex, 100);
}

std::shared_ptr<const eng::Sprite> Clear() {
    return eng::Sprite::Make("Clear", eng::Texture::Solid("Clear", 2, 2, eng::Rgba::Clear()));
}

}  // namespace

void BuildSelectedItemsBar(GameScene& s) {
    UIManager& ui = *s.ui;
    ui.overLaySprites = {OverlaySprite(true), OverlaySprite(false)};
    const float width = 7 * kSlot + 6 * kGap + 20;
    Element bar = SkinPanel(s.canvas.Get(), "SelectedItemsHUD", false)
                      .Anchor(anchor::TopRight)
                      .Pos({-30, -135})
                      .Size({width, kSlot + 20})
                      .Hidden();
    bar.Add<NarrowScreenScale>([](NarrowScreenScale& n) { n.referenceWidth = look::kReference.x; });
    // A canvas of its own that the screen controller puts over the dialogs while a warning or
    // an outcome shows, so the alert marks on the slots stay in sight over the dimmer.
    bar.Add<eng::ui::Canvas>([](eng::ui::Canvas& c) { c.sortOrder = look::kBarOverDialogs; });
    ui.selectedItemsHUD = bar.object();
    std::vector<eng::Ref<eng::Transform>> targets;
    auto slotSkin = SpriteOrNull(names::kSlot);
    for (int t = 0; t < 7; ++t) {
        Element slot = make::Button(bar, "Slot" + std::to_string(t), "", look::kSmallSize)
                           .Anchor(anchor::Left)
                           .Pos({10 + t * (kSlot + kGap), 0})
                           .Size({kSlot, kSlot})
                           .Color({1, 1, 1, 0.10f});
        if (slotSkin) slot.Sprite(slotSkin).Color(look::kLight);
        ClickSound(slot);
        ui.categoryButtons.emplace_back(slot.Get<eng::ui::Button>());
        // Empty until a confirmed item's picture arrives: the category's icon when the art has
        // one, else nothing visible.
        auto icon = SpriteOrNull("UI/SlotIcon/" + std::to_string(t));
        Element picture = make::Image(slot, "Picture", icon ? icon : Clear())
                              .Stretch({8, 8}, {-8, -8})
                              .CatchPointer(false);
        ui.selectedItemsImageList.emplace_back(picture.Get<eng::ui::Image>());
        targets.push_back(&picture->transform());
        // The grinder speed has no picture: its slot shows the confirmed speed in words.
        if (t == static_cast<int>(LoadoutObjectType::Grinder)) {
            Element speed = make::Label(slot, "Speed", "", look::kSmallSize - 4)
                                .Stretch({4, 4}, {-4, -4})
                                .Align(eng::ui::TextAlign::Center)
                                .Style(eng::ui::FontStyle::Bold)
                                .Color(look::kInk);
            if (auto* text = speed.Get<eng::ui::Text>()) {
                text->lineSpacing = 0.9f;
                text->followsTextScale = false;  // the slot keeps its size at every text size
            }
            ui.speedSlotLabel = speed.Get<eng::ui::Text>();
        }
    }
    // While no category is open: arrows under the bar pointing up at its slots.
    Element invite = SkinPanel(bar, "TapHint", false)
                         .Anchor(anchor::Bottom)
                         .Pivot(anchor::Top)
                         .Pos({0, -6})
                         .Size({width - 40, 56})
                         .CatchPointer(false)
                         .Hidden();
    make::Label(invite, "Arrows", "\u25B2   \u25B2   \u25B2", 30)
        .Stretch()
        .Align(eng::ui::TextAlign::Center)
        .Color(look::kInk);
    ui.barInvite = invite.object();
    for (int o = 0; o < 5; ++o) {
        Element slot = bar.Child("Slot" + std::to_string(kOverlaySlots[o]));
        Element overlay = make::Image(slot, "Overlay", ui.overLaySprites[1])
                              .Stretch({-6, -6}, {6, 6})
                              .CatchPointer(false)
                              .Hidden();
        overlay.Add<FadeinFadeOut>([](FadeinFadeOut& f) { f.animSpeed = 0.04f; });
        ui.overLay.emplace_back(overlay.object());
    }

    // The confirmation popup, over the screens.
    Element popup = make::Panel(s.canvas.Get(), "SelectedItemPopup").Stretch().Hidden();
    popup.Add<eng::ScreenMarker>([](eng::ScreenMarker& m) { m.kind = eng::ScreenKind::Overlay; });
    Element image = make::Image(popup, "SelectedItemImage")
                        .Anchor(anchor::Center)
                        .Size({kSlot, kSlot})
                        .CatchPointer(false);
    // The caption (faded in white by the popup) reads on a dark plate over the workshop.
    make::Image(popup, "CaptionPlate")
        .Anchor(anchor::Center)
        .Pos({0, -250})
        .Size({1260, 180})
        .Color(look::kPanel)
        .CatchPointer(false);
    Element caption = make::Label(popup, "ItemName", "", look::kHeadingSize)
                          .Anchor(anchor::Center)
                          .Pos({0, -250})
                          .Size({1200, 160})
                          .Style(eng::ui::FontStyle::Bold)
                          .Color(look::kLight);
    // Where the picture starts (the carousel's front slot), rests, and (its slot) ends.
    const float toCanvas = 540.0f / 3.25f;
    Element start = make::Panel(popup, "Start")
                        .Anchor(anchor::Center)
                        .Pos({layout::kItemLoadOut.x * toCanvas, layout::kItemLoadOut.y * toCanvas})
                        .Size({0, 0})
                        .Scale(2.0f);
    Element middle =
        make::Panel(popup, "Middle").Anchor(anchor::Center).Pos({0, 60}).Size({0, 0}).Scale(3.4f);
    popup.Add<SelectedItemAnimatedPopup>([&](SelectedItemAnimatedPopup& p) {
        p.popup = popup.object();
        p.selectedItemImage = image.Get<eng::ui::Image>();
        p.startingPosition = &start->transform();
        p.middlePosition = &middle->transform();
        p.targetPositions = targets;
        p.itemName = caption.Get<eng::ui::Text>();
        p.duration = 0.45f;
        p.uiManager = &ui;
        ui.selectedItemAnimation = &p;
    });
}

}  // namespace scene
