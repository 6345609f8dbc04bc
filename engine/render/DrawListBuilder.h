#pragma once
// Builds the frame's draw list from the current engine's scene and UI: meshes the main camera
// sees (out-of-view ones culled; opaque ones near to far, see-through ones far to near after
// them), sprites sorted back to front, sparks, the canvases in drawing
// order, then the simulated ad network's banner and full-screen ads over everything. UI sprites
// and glyphs come from the UI atlas, so a screen is a few batches; labels keep their layout
// between frames. A steady frame allocates nothing.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiAtlas.h"
#include "engine/sdk/SimulatedAdNetwork.h"

namespace eng {

class Engine;
class FontSource;
class SpriteRenderer;
namespace ui {
struct Rect;
}

class DrawListBuilder {
  public:
    // `fonts` may be null (labels then draw nothing).
    explicit DrawListBuilder(FontSource* fonts, Rgba noCameraColor = {0.16f, 0.13f, 0.11f, 1});

    void Build(Engine& engine, int width, int height, DrawList& out);

    const UiAtlas& Atlas() const { return atlas_; }
    const TextLayout& Text() const { return text_; }
    int64_t Frame() const { return frame_; }

  private:
    struct Bounds {
        std::weak_ptr<const Mesh> owner;
        Vec3 min, max;
    };
    struct SpriteItem {
        SpriteRenderer* r;
        float depth;
        size_t order;  // in the live list
    };

    const Bounds& BoundsOf(const std::shared_ptr<const Mesh>& mesh);
    void Meshes(Engine& engine, DrawList& out);
    void Sprites(Engine& engine, const Mat4& view, DrawList& out);
    void Particles(Engine& engine, DrawList& out, Quat cameraRotation);
    void Ui(Engine& engine, DrawList& out);
    void FocusRing(const ui::Rect& ring);  // four bars around the keyboard focus
    void Ads(Engine& engine, DrawList& out);
    void Picture(const std::shared_ptr<const Texture>& texture, const AdRect& r);
    void AdLabel(const SimulatedAdNetwork::HouseAd& house, const AdRect& ad, float k);

    // Quads go to the current batch; a change of texture, space or blend starts a new one.
    void Begin(DrawList::Space space, DrawList::Blend blend, bool depthTest);
    void Quad(const std::shared_ptr<const Texture>& texture, const Vec3 corners[4],
              const float uv[4], Rgba color);
    void ScreenRect(float x, float y, float w, float h, Rgba color, float angle = 0);

    Rgba noCameraColor_;
    UiAtlas atlas_;
    TextLayout text_;
    std::shared_ptr<Texture> spark_;
    std::unordered_map<const Mesh*, Bounds> bounds_;
    std::vector<SpriteItem> sprites_;
    struct MeshItem {
        size_t index;  // in the list's meshes
        float depth;
    };
    std::vector<MeshItem> translucent_, opaque_, late_;
    std::vector<DrawList::MeshDraw> sorted_;
    DrawList* list_ = nullptr;
    DrawList::Space space_ = DrawList::Space::Screen;
    DrawList::Blend blend_ = DrawList::Blend::Alpha;
    bool depthTest_ = false;
    bool open_ = false;  // the last batch takes more quads
    int64_t frame_ = 0;
};

}  // namespace eng
