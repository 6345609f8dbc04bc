#pragma once
// What the scene's area files share: the look (colours, sizes, the canvas reference), the few
// helpers that keep one part to a line, and the build function of each area. Only game/scene
// includes it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Spawn.h"
#include "engine/ui/Build.h"
#include "game/scene/GameScene.h"

namespace scene {

// ---- the look ------------------------------------------------------------------------------

namespace look {
// Canvases scale with the screen's height from this reference, so the layout keeps its shape
// on every landscape screen and only gains room at the sides.
inline constexpr eng::Vec2 kReference{1920, 1080};
inline constexpr float kMatchHeight = 1.0f;

inline constexpr eng::Rgba kInk{0.12f, 0.11f, 0.10f, 1};        // text on light panels
inline constexpr eng::Rgba kPaper{0.97f, 0.95f, 0.91f, 1};      // light panels
inline constexpr eng::Rgba kPanel{0.14f, 0.13f, 0.12f, 0.93f};  // dark panels over 3D
inline constexpr eng::Rgba kPanelLine{0.96f, 0.62f, 0.13f, 1};  // workshop orange
inline constexpr eng::Rgba kAccent{0.96f, 0.62f, 0.13f, 1};     // primary buttons
// Dark enough for 4.5 : 1 on the panels at any size (the item name is not large on every
// screen).
inline constexpr eng::Rgba kAccentDark{0.64f, 0.29f, 0.02f, 1};
inline constexpr eng::Rgba kQuiet{0.33f, 0.35f, 0.38f, 1};  // secondary buttons
inline constexpr eng::Rgba kLight{1, 1, 1, 1};
inline constexpr eng::Rgba kDanger{0.80f, 0.12f, 0.10f, 1};
inline constexpr eng::Rgba kSafe{0.16f, 0.55f, 0.28f, 1};
inline constexpr eng::Rgba kDimmer{0.05f, 0.04f, 0.03f, 0.62f};

inline constexpr float kTitleSize = 64;
inline constexpr float kHeadingSize = 44;
inline constexpr float kBodySize = 30;
inline constexpr float kButtonSize = 34;
inline constexpr float kSmallSize = 24;
// The selected-items bar's drawing order while raised over the dialog canvas (order 10).
inline constexpr int kBarOverDialogs = 11;
}  // namespace look

// ---- helpers -------------------------------------------------------------------------------

// A flat-lit material of one colour, shared by every part of that colour.
std::shared_ptr<eng::Material> Paint(eng::Rgba color);
// A mesh from the asset registry; the shape given stands in (quietly) until the art has it.
std::shared_ptr<const eng::Mesh> MeshOr(std::string_view name,
                                        std::shared_ptr<const eng::Mesh> fallback);
// A sprite from the asset registry, or null (quietly) when the art has none by that name.
std::shared_ptr<const eng::Sprite> SpriteOrNull(std::string_view name);
// A sprite the game cannot do without: the registry's placeholder and a log line when missing.
std::shared_ptr<const eng::Sprite> SpriteNamed(std::string_view name, std::string_view caller);

// A part of a model: an object with a mesh and a colour.
eng::Spawned Part(const eng::Parent& parent, std::string name,
                  std::shared_ptr<const eng::Mesh> mesh, eng::Rgba color, eng::Vec3 at,
                  eng::Vec3 euler = {}, eng::Vec3 scale = {1, 1, 1});

// A label whose text follows the language (its key is its English text).
eng::ui::Element LocalLabel(const eng::Parent& parent, std::string name, const char* key,
                            float size);
// A button whose caption follows the language, in the primary or the quiet colour.
eng::ui::Element LocalButton(const eng::Parent& parent, std::string name, const char* key,
                             bool primary, eng::Vec2 size = {360, 110});
// A panel in the skin: a dark frame over the 3D view, or a light one for dialogs.
eng::ui::Element SkinPanel(const eng::Parent& parent, std::string name, bool light);
// Marks a button to play the click cue when pressed.
void ClickSound(const eng::ui::Element& button);

// ---- the areas -----------------------------------------------------------------------------

void BuildCatalogue(GameScene& s, eng::Scene& scene);
void BuildAudio(GameScene& s, eng::Scene& scene);
void BuildCameras(GameScene& s, eng::Scene& scene);
void BuildWorkshop(GameScene& s, eng::Scene& scene);
void BuildWorkerModel(GameScene& s, eng::Scene& scene);
void BuildGripRigs(GameScene& s, eng::Scene& scene);
void BuildCarousels(GameScene& s, eng::Scene& scene);
void BuildCanvases(GameScene& s, eng::Scene& scene);
void BuildLanguageChoice(GameScene& s);
void BuildSplash(GameScene& s);
void BuildStartScreen(GameScene& s);
void BuildLoadoutScreen(GameScene& s);
void BuildSelectedItemsBar(GameScene& s);
void BuildHud(GameScene& s);
void BuildOutcomeScreen(GameScene& s);
void BuildDialogs(GameScene& s);
void BuildAds(GameScene& s, eng::Scene& scene);
void BuildAccessibility(GameScene& s, eng::Scene& scene);

// Binds the built parts to the behaviours that read them (catalogue models, director).
void BindScene(GameScene& s, eng::Scene& scene);

}  // namespace scene
