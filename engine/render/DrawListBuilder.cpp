#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/sdk/SimulatedAdNetwork.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Without a light in the scene: one warm key light from the upper left, in front of the scene,
// plus a cool ambient.
const Vec3 kLightDir = Vec3{-0.4f, 0.8f, -0.45f}.Normalized();  // towards the light
constexpr Vec3 kLightColor{1.0f, 0.93f, 0.8f};
constexpr Vec3 kAmbient{0.32f, 0.34f, 0.4f};

// The simulated ads' look.
constexpr Rgba kAdStripColor{0.09f, 0.09f, 0.1f, 1};
constexpr Rgba kAdBannerColor{0.96f, 0.85f, 0.3f, 1};
constexpr Rgba kAdInkColor{0.2f, 0.16f, 0.1f, 1};
constexpr Rgba kAdAccentColor{0.1f, 0.55f, 0.85f, 1};
constexpr Rgba kAdBackdropColor{0.05f, 0.05f, 0.06f, 1};
constexpr Rgba kAdVideoColor{0.02f, 0.02f, 0.02f, 1};
constexpr Rgba kAdBarColor{0.3f, 0.3f, 0.3f, 1};
// The keyboard focus ring: a warm yellow that reads on light and dark screens.
constexpr Rgba kFocusRingColor{1.0f, 0.78f, 0.1f, 1};
constexpr Rgba kAdCloseColor{0.0f, 0.0f, 0.0f, 0.75f};
constexpr Rgba kAdLabelBack{0.08f, 0.08f, 0.09f, 0.92f};

Rgba Clamp(Rgba c) {
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
}
Rgba Mul(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Whether a box in model space lies wholly outside one clip plane of `mvp`.
bool OutsideView(const Mat4& mvp, Vec3 min, Vec3 max) {
    // Counts, for each of the six planes, the corners beyond it. Only eight beyond the same plane
    // prove the box invisible; a box with corners outside different planes may still cross the
    // view and is kept. Comparing against w instead of dividing by it lets corners behind the
    // camera take the same tests.
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 takes max.x, min.y and max.z.
        Vec3 p{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
        float c[4];
        for (int r = 0; r < 4; ++r)
            c[r] = mvp.at(r, 0) * p.x + mvp.at(r, 1) * p.y + mvp.at(r, 2) * p.z + mvp.at(r, 3);
        outside[0] += c[0] < -c[3];
        outside[1] += c[0] > c[3];
        outside[2] += c[1] < -c[3];
        outside[3] += c[1] > c[3];
        outside[4] += c[2] < -c[3];
        outside[5] += c[2] > c[3];
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

// How far in front of the camera the centre of a box in model space lies (clip w).
float CentreDepth(const Mat4& mvp, Vec3 min, Vec3 max) {
    const Vec3 c = (min + max) * 0.5f;
    return mvp.at(3, 0) * c.x + mvp.at(3, 1) * c.y + mvp.at(3, 2) * c.z + mvp.at(3, 3);
}

// A soft round dot for sparks.
std::shared_ptr<Texture> MakeSpark() {
    constexpr int kSpark = 16;
    auto t = std::make_shared<Texture>();
    t->name = "Spark";
    t->width = t->height = kSpark;
    // White all over, with only alpha shaped below, so the particle's tint alone decides the
    // colour.
    t->pixels.assign(kSpark * kSpark * 4, 255);
    for (int y = 0; y < kSpark; ++y)
        for (int x = 0; x < kSpark; ++x) {
            // Texel centres run from -0.9375 to 0.9375. Alpha falls evenly with the distance from
            // the middle: the four central texels get 232, and the corners, past radius 1, get 0.
            float dx = (x + 0.5f) / kSpark * 2 - 1, dy = (y + 0.5f) / kSpark * 2 - 1;
            float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            t->pixels[static_cast<size_t>(y * kSpark + x) * 4 + 3] =
                static_cast<uint8_t>(a * 255.0f);
        }
    return t;
}

// A dialog's dimmer: a see-through plain rectangle, upright, over at least 80 % of the screen.
bool IsBackdrop(const Vec3 c[4], Rgba color, int width, int height) {
    if (!(color.a > 0.0f && color.a < 1.0f)) return false;
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x) return false;
    const float x0 = std::max(0.0f, std::min(c[0].x, c[1].x));
    const float x1 = std::min(static_cast<float>(width), std::max(c[0].x, c[1].x));
    const float y0 = std::max(0.0f, std::min(c[0].y, c[3].y));
    const float y1 = std::min(static_cast<float>(height), std::max(c[0].y, c[3].y));
    if (x1 <= x0 || y1 <= y0) return false;
    return (x1 - x0) * (y1 - y0) >= 0.8f * static_cast<float>(width) * static_cast<float>(height);
}

// The splash's kind of panel: an opaque plain rectangle, upright, over every pixel.
bool IsCover(const Vec3 c[4], Rgba color, int width, int height) {
    if (!(color.a >= 1.0f)) return false;
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x) return false;
    return std::min(c[0].x, c[1].x) <= 0 && std::max(c[0].x, c[1].x) >= static_cast<float>(width) &&
           std::min(c[0].y, c[3].y) <= 0 && std::max(c[0].y, c[3].y) >= static_cast<float>(height);
}

Vec3 ToScreen(const Mat4& m, float x, float y) {
    // The flat part of the transform: turn and scale from the first two columns, offset from the
    // last. Screen quads are not depth tested, so z stays 0.
    return {m.at(0, 0) * x + m.at(0, 1) * y + m.at(0, 3),
            m.at(1, 0) * x + m.at(1, 1) * y + m.at(1, 3), 0};
}

}  // namespace

DrawListBuilder::DrawListBuilder(FontSource* fonts, Rgba noCameraColor)
    : noCameraColor_(noCameraColor), text_(fonts, atlas_), spark_(MakeSpark()) {}

void DrawListBuilder::Build(Engine& engine, int width, int height, DrawList& out) {
    ++frame_;
    atlas_.BeginFrame();
    // Quad() writes through this pointer, which is set only for the length of Build().
    list_ = &out;
    out.Clear();
    out.width = width;
    out.height = height;
    // The batches were just emptied, so a batch left open from the last frame would send Quad() to
    // the back of an empty vector.
    open_ = false;
    Camera* cam = Camera::Main();
    out.clearColor = cam ? cam->clearColor : noCameraColor_;
    if (cam) {
        out.hasCamera = true;
        // Kept apart from the projection because Sprites() sorts by eye-space depth.
        Mat4 view = cam->ViewMatrix();
        out.viewProj = cam->ProjectionMatrix() * view;
        Meshes(engine, out);
        Sprites(engine, view, out);
        Particles(engine, out, cam->transform().Rotation());
    }
    Ui(engine, out);
    Ads(engine, out);
    text_.EndFrame(frame_);
    // Sweeps out the bounds of dropped meshes now and then. Until the sweep BoundsOf() passes over
    // such entries, since their owner no longer matches.
    if (frame_ % 120 == 0)
        std::erase_if(bounds_, [](const auto& kv) { return kv.second.owner.expired(); });
    list_ = nullptr;
}

// ---- meshes -------------------------------------------------------------------------------

const DrawListBuilder::Bounds& DrawListBuilder::BoundsOf(const std::shared_ptr<const Mesh>& mesh) {
    // Keyed by address, with a weak owner so the cache keeps no mesh alive. A box is measured once
    // per mesh; changing the vertices in place does not measure it again.
    auto it = bounds_.find(mesh.get());
    // A new mesh at the address of a dropped one is not the same mesh.
    if (it != bounds_.end() && it->second.owner.lock() == mesh) return it->second;
    Bounds& b = bounds_[mesh.get()];
    b.owner = mesh;
    mesh->Bounds(b.min, b.max);
    return b;
}

void DrawListBuilder::Meshes(Engine& engine, DrawList& out) {
    out.lightTowards = kLightDir;
    out.lightColor = kLightColor;
    out.ambient = kAmbient;
    for (Light* light : LiveList<Light>::All(engine.context())) {
        if (!light->IsShownAndEnabled()) continue;
        Vec3 d = light->Direction();
        if (d.SqrLength() > 0) out.lightTowards = -d;
        float k = std::max(light->intensity, 0.0f);
        out.lightColor = Vec3{light->color.r, light->color.g, light->color.b} * k;
        out.ambient = {light->ambient.r, light->ambient.g, light->ambient.b};
        break;
    }
    translucent_.clear();
    opaque_.clear();
    late_.clear();
    // Merged parts first: the batches bring their bakes up to date before the renderers they
    // took over are passed by below.
    for (StaticBatch* batch : LiveList<StaticBatch>::All(engine.context())) {
        if (!batch->IsShownAndEnabled()) continue;
        batch->Refresh();
        const Mat4& model = batch->transform().LocalToWorldMatrix();
        const Mat4 mvp = out.viewProj * model;
        for (const StaticBatch::Draw& draw : batch->Draws()) {
            const Bounds& b = BoundsOf(draw.mesh);
            if (OutsideView(mvp, b.min, b.max)) continue;
            DrawList::MeshDraw& d = out.meshes.emplace_back();
            d.mesh = draw.mesh;
            d.mvp = mvp;
            d.model = model;
            d.color = Rgba::White();  // the parts' colours are in the vertices
            d.lit = draw.lit;
            d.texture = draw.texture;
            d.late = draw.late;
            (draw.late ? late_ : opaque_)
                .push_back({out.meshes.size() - 1, CentreDepth(mvp, b.min, b.max)});
        }
    }
    for (MeshRenderer* mr : LiveList<MeshRenderer>::All(engine.context())) {
        if (!mr->mesh || !mr->IsShownAndEnabled()) continue;
        if (mr->InStaticBatch()) continue;
        const Bounds& b = BoundsOf(mr->mesh);
        const Mat4& model = mr->transform().LocalToWorldMatrix();
        Mat4 mvp = out.viewProj * model;
        if (OutsideView(mvp, b.min, b.max)) continue;
        const Material* mat = mr->sharedMaterial.get();
        DrawList::MeshDraw& d = out.meshes.emplace_back();
        d.mesh = mr->mesh;
        d.mvp = mvp;
        d.model = model;
        d.color = mat ? mat->color : Rgba::White();
        d.lit = !mat || !mat->shader || mat->shader->Name() == Shader::kStandard;
        d.texture = mat ? mat->mainTexture : nullptr;
        // See-through (a material alpha below 1: visors, lenses): after the opaque ones.
        if (mat && mat->color.a < 0.999f) {
            d.translucent = true;
            translucent_.push_back({out.meshes.size() - 1, mvp.at(3, 3)});  // clip w: depth
        } else {
            opaque_.push_back({out.meshes.size() - 1, CentreDepth(mvp, b.min, b.max)});
        }
    }
    if (out.meshes.size() < 2) return;
    // Opaque ones near to far, so the depth test turns away what they hide before it is shaded;
    // see-through ones far to near over them. Scene order among equals (the index breaks ties,
    // as a stable sort would, without the buffer one allocates).
    std::sort(opaque_.begin(), opaque_.end(), [](const MeshItem& a, const MeshItem& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    std::sort(translucent_.begin(), translucent_.end(), [](const MeshItem& a, const MeshItem& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    // The late ones after the opaque ones, in reverse of the order they would have had among
    // them: with their strict test that leaves the same winners.
    std::sort(late_.begin(), late_.end(), [](const MeshItem& a, const MeshItem& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index > b.index;
    });
    sorted_.clear();
    for (const MeshItem& it : opaque_)
        sorted_.push_back(std::move(out.meshes[it.index]));
    for (const MeshItem& it : late_)
        sorted_.push_back(std::move(out.meshes[it.index]));
    for (const MeshItem& it : translucent_)
        sorted_.push_back(std::move(out.meshes[it.index]));
    std::swap(sorted_, out.meshes);
}

// ---- quads --------------------------------------------------------------------------------

void DrawListBuilder::Begin(DrawList::Space space, DrawList::Blend blend, bool depthTest) {
    // Only notes the state; a batch appears with its first quad, so a stage that draws nothing
    // leaves no empty batch. Repeating the same state keeps the batch open, which lets several
    // emitters, or the interface and the ads after it, share one.
    if (open_ && space == space_ && blend == blend_ && depthTest == depthTest_) return;
    space_ = space;
    blend_ = blend;
    depthTest_ = depthTest;
    open_ = false;
}

void DrawListBuilder::Quad(const std::shared_ptr<const Texture>& texture, const Vec3 c[4],
                           const float uv[4], Rgba color) {
    DrawList& out = *list_;
    // open_ comes first because batches may still be empty. Textures are compared by pointer, and
    // null matches null.
    if (!open_ || out.batches.back().texture != texture) {
        DrawList::Batch& b = out.batches.emplace_back();
        b.texture = texture;
        // Taken before this quad's vertices go in: with 40 vertices present the batch starts at
        // quad 10.
        b.firstQuad = static_cast<uint32_t>(out.QuadCount());
        b.space = space_;
        b.blend = blend_;
        b.depthTest = depthTest_;
        open_ = true;
    }
    ++out.batches.back().quadCount;
    // uv: u0, v0, u1, v1 for corners in order bottom-left, bottom-right, top-right, top-left.
    const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    for (int i = 0; i < 4; ++i)
        out.vertices.push_back(
            {c[i].x, c[i].y, c[i].z, us[i], vs[i], color.r, color.g, color.b, color.a});
}

void DrawListBuilder::ScreenRect(float x, float y, float w, float h, Rgba color, float angle) {
    // Empty rectangles are dropped, so callers may pass shrunken sizes unchecked.
    if (w <= 0 || h <= 0) return;
    // The corners turn about the centre by an angle in radians; x and y name the bottom-left
    // corner before the turn.
    const float cx = x + w * 0.5f, cy = y + h * 0.5f, c = std::cos(angle), s = std::sin(angle);
    const float hx[4] = {-w * 0.5f, w * 0.5f, w * 0.5f, -w * 0.5f};
    const float hy[4] = {-h * 0.5f, -h * 0.5f, h * 0.5f, h * 0.5f};
    Vec3 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {cx + hx[i] * c - hy[i] * s, cy + hx[i] * s + hy[i] * c, 0};
    // A plain rectangle samples the atlas's white patch, so it need not break a batch of pictures
    // on that page. Without the patch it goes out untextured, which also draws white.
    UiAtlas::Region white = atlas_.White();
    const float uv[4] = {white.u0, white.v0, white.u1, white.v1};
    Quad(white.Valid() ? atlas_.Page(white.page) : nullptr, corners, uv, Clamp(color));
}

// ---- sprites and sparks -------------------------------------------------------------------

void DrawListBuilder::Sprites(Engine& engine, const Mat4& view, DrawList& out) {
    using Item = SpriteItem;
    std::vector<Item>& items = sprites_;
    items.clear();
    for (SpriteRenderer* sr : LiveList<SpriteRenderer>::All(engine.context())) {
        if (!sr->sprite || !sr->IsShownAndEnabled()) continue;
        // Eye space looks down -z, so the distance in front is -z.
        float depth = -view.MultiplyAffine(sr->transform().Position()).z;
        items.push_back({sr, depth, items.size()});
    }
    if (items.empty()) return;
    // The list order breaks ties, as a stable sort would, without the buffer one allocates.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;  // far ones first
        return a.order < b.order;
    });
    Begin(DrawList::Space::World, DrawList::Blend::Alpha, true);
    (void)out;
    for (const Item& it : items) {
        const SpriteRenderer& sr = *it.r;
        const Sprite& sp = *sr.sprite;
        Vec2 size = sp.Size();
        float x0 = -sp.pivot.x * size.x, y0 = -sp.pivot.y * size.y;
        Vec3 local[4] = {
            {x0, y0, 0}, {x0 + size.x, y0, 0}, {x0 + size.x, y0 + size.y, 0}, {x0, y0 + size.y, 0}};
        const Mat4& model = sr.transform().LocalToWorldMatrix();
        Vec3 world[4];
        for (int i = 0; i < 4; ++i)
            world[i] = model.MultiplyAffine(local[i]);
        // By its size, not its pixels: uploaded art may have let those go.
        TextureRect t = sp.texture && sp.texture->width > 0 && sp.texture->height > 0
                            ? sp.UvRect()
                            : TextureRect{0, 0, 1, 1};
        float uv[4] = {t.x, t.y, t.x + t.width, t.y + t.height};
        if (sr.flipX) std::swap(uv[0], uv[2]);
        if (sr.flipY) std::swap(uv[1], uv[3]);
        Rgba tint = sr.color;
        if (sr.sharedMaterial) tint = Mul(tint, sr.sharedMaterial->color);
        Quad(sp.texture, world, uv, Clamp(tint));
    }
}

void DrawListBuilder::Particles(Engine& engine, DrawList& out, Quat rot) {
    (void)out;
    Vec3 right = rot * Vec3::Right(), up = rot * Vec3::Up();
    for (ParticleEmitter* e : LiveList<ParticleEmitter>::All(engine.context())) {
        if (!e->IsShownAndEnabled() || e->Particles().empty()) continue;
        Begin(DrawList::Space::World, DrawList::Blend::Additive, true);  // sparks add light
        Rgba tint = e->material ? e->material->color : Rgba::White();
        const std::shared_ptr<const Texture>& tex =
            e->material && e->material->mainTexture ? e->material->mainTexture : spark_;
        const float uv[4] = {0, 0, 1, 1};
        for (const Particle& p : e->Particles()) {
            float h = p.size * 0.5f;
            Vec3 r = right * h, u = up * h;
            Vec3 c[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                         p.position - r + u};
            Quad(tex, c, uv, Clamp(Mul(p.color, tint)));
        }
    }
}

// ---- interface ----------------------------------------------------------------------------

void DrawListBuilder::Ui(Engine& engine, DrawList& out) {
    (void)out;
    ui::UiSystem* uiSys = ui::UiSystem::Of(engine);
    if (!uiSys) return;
    uiSys->RefreshForDrawing();  // draw what this frame's behaviours left
    const auto& visuals = uiSys->DrawList();
    const auto& rects = uiSys->DrawRects();
    if (visuals.empty()) return;
    Begin(DrawList::Space::Screen, DrawList::Blend::Alpha, false);
    // The focus ring goes right over the focused widget's last visual, under what covers it.
    ui::Rect ring;
    const ui::Control* focused = uiSys->FocusRing(ring) ? uiSys->Focused() : nullptr;
    size_t ringAfter = visuals.size();
    for (size_t i = 0; focused && i < visuals.size(); ++i)
        if (const ui::Visual* g = visuals[i].Get();
            g && g->transform().IsChildOf(&focused->transform()))
            ringAfter = i;
    for (size_t i = 0; i < visuals.size(); ++i) {
        if (i == ringAfter + 1) FocusRing(ring);
        ui::Visual* g = visuals[i].Get();
        if (!g) continue;
        const Mat4& m = g->transform().LocalToWorldMatrix();
        if (auto* img = dynamic_cast<ui::Image*>(g)) {
            ui::Rect r = rects[i];
            ui::Rect d = img->DrawnUv();
            if (img->filled) {
                r = {r.x + d.x * r.width, r.y + d.y * r.height, r.width * d.width,
                     r.height * d.height};
            }
            if (r.width <= 0 || r.height <= 0) continue;
            Vec3 c[4] = {ToScreen(m, r.x, r.y), ToScreen(m, r.x + r.width, r.y),
                         ToScreen(m, r.x + r.width, r.y + r.height),
                         ToScreen(m, r.x, r.y + r.height)};
            const std::shared_ptr<const Texture>* texture = nullptr;
            TextureRect t{0, 0, 1, 1};
            if (img->sprite && img->sprite->texture) {
                texture = &img->sprite->texture;
                t = img->sprite->UvRect();
            }
            UiAtlas::Region region = texture ? atlas_.Picture(*texture) : atlas_.White();
            float uv[4];
            if (region.Valid()) {
                const float w = region.u1 - region.u0, h = region.v1 - region.v0;
                const float ux = region.u0 + t.x * w, uy = region.v0 + t.y * h;
                const float uw = t.width * w, uh = t.height * h;
                uv[0] = ux + d.x * uw;
                uv[1] = uy + d.y * uh;
                uv[2] = ux + (d.x + d.width) * uw;
                uv[3] = uy + (d.y + d.height) * uh;
                Quad(atlas_.Page(region.page), c, uv, Clamp(img->color));
                if (!texture && IsBackdrop(c, img->color, out.width, out.height))
                    out.backdropQuads = static_cast<uint32_t>(out.QuadCount());
                if (!texture && IsCover(c, Clamp(img->color), out.width, out.height))
                    out.coverQuads = static_cast<uint32_t>(out.QuadCount());
            } else {
                // Not atlas material (big, crisp, broken): drawn from its own texture.
                uv[0] = t.x + d.x * t.width;
                uv[1] = t.y + d.y * t.height;
                uv[2] = t.x + (d.x + d.width) * t.width;
                uv[3] = t.y + (d.y + d.height) * t.height;
                Quad(texture ? *texture : nullptr, c, uv, Clamp(img->color));
            }
        } else if (auto* text = dynamic_cast<ui::Text*>(g)) {
            // Pixels per local unit: the canvas scale and the object's own scale together.
            float scale = std::hypot(m.at(0, 0), m.at(1, 0));
            if (!(scale > 1e-4f)) continue;
            const auto& glyphs = text_.Layout(*text, rects[i], scale, frame_);
            if (glyphs.empty()) continue;
            const auto& runs = text->Runs();
            for (const LaidGlyph& lg : glyphs) {
                Vec3 c[4] = {ToScreen(m, lg.x0, lg.y0), ToScreen(m, lg.x1, lg.y0),
                             ToScreen(m, lg.x1, lg.y1), ToScreen(m, lg.x0, lg.y1)};
                const float uv[4] = {lg.uv.u0, lg.uv.v0, lg.uv.u1, lg.uv.v1};
                Quad(atlas_.Page(lg.uv.page), c, uv, Clamp(text->RunColor(runs[lg.run])));
            }
        }
    }
    if (ringAfter + 1 == visuals.size()) FocusRing(ring);
}

void DrawListBuilder::FocusRing(const ui::Rect& r) {
    // Four strips just inside the rectangle. The sides leave out the corners that the bottom and
    // top strips cover: with w = 3 and a height of 40 they are 34 long.
    const float w = ui::UiSystem::kFocusRingWidth;
    ScreenRect(r.x, r.y, r.width, w, kFocusRingColor);
    ScreenRect(r.x, r.y + r.height - w, r.width, w, kFocusRingColor);
    ScreenRect(r.x, r.y + w, w, r.height - 2 * w, kFocusRingColor);
    ScreenRect(r.x + r.width - w, r.y + w, w, r.height - 2 * w, kFocusRingColor);
}

// A picture over a screen rectangle, from its own texture.
void DrawListBuilder::Picture(const std::shared_ptr<const Texture>& texture, const AdRect& r) {
    const Vec3 c[4] = {{r.x, r.y, 0},
                       {r.x + r.width, r.y, 0},
                       {r.x + r.width, r.y + r.height, 0},
                       {r.x, r.y + r.height, 0}};
    const float uv[4] = {0, 0, 1, 1};
    Quad(texture, c, uv, Rgba::White());
}

// The "Ad" label at the top left of an ad: the game's label laid out on a dark tab, `k` the
// ad's scale (pixels per point).
void DrawListBuilder::AdLabel(const SimulatedAdNetwork::HouseAd& house, const AdRect& ad, float k) {
    const ui::Text* label = house.label.Get();
    if (!label || label->text.empty()) return;
    const float h = std::round(18 * k), w = std::round(64 * k);
    const ui::Rect box{ad.x + 4 * k, ad.y + ad.height - h - 4 * k, w, h};
    ScreenRect(box.x, box.y, box.width, box.height, kAdLabelBack);
    // Laid out in the label's own units over the tab, `k` pixels each.
    const ui::Rect inner{0, 0, box.width / k, box.height / k};
    const auto& glyphs = text_.Layout(*label, inner, k, frame_);
    const auto& runs = label->Runs();
    for (const LaidGlyph& lg : glyphs) {
        const float x0 = box.x + lg.x0 * k, x1 = box.x + lg.x1 * k;
        const float y0 = box.y + lg.y0 * k, y1 = box.y + lg.y1 * k;
        const Vec3 c[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        const float uv[4] = {lg.uv.u0, lg.uv.v0, lg.uv.u1, lg.uv.v1};
        Quad(atlas_.Page(lg.uv.page), c, uv, Clamp(label->RunColor(runs[lg.run])));
    }
}

// The simulated network's ads, drawn the way a phone's ad views sit over the game. A network of
// another kind draws its own.
void DrawListBuilder::Ads(Engine& engine, DrawList& out) {
    auto* ads = dynamic_cast<SimulatedAdNetwork*>(engine.Service<AdNetwork>());
    if (!ads) return;
    const bool banner = ads->BannerVisible();
    const bool interstitial = ads->InterstitialShowing();
    const bool video = ads->RewardedVideoShowing();
    if (!banner && !interstitial && !video) return;
    const int width = out.width, height = out.height;
    const SimulatedAdLayout l = SimulatedAdLayout::For(width, height);
    const float k = AdNetwork::AdScale(width, height);
    auto rect = [&](const AdRect& r, Rgba c) { ScreenRect(r.x, r.y, r.width, r.height, c); };
    auto inset = [](const AdRect& r, float by) {
        return AdRect{r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
    };
    Begin(DrawList::Space::Screen, DrawList::Blend::Alpha, false);
    const SimulatedAdNetwork::HouseAd& house = ads->houseAd;
    if (banner) {
        rect(l.bannerStrip, kAdStripColor);
        if (house.banner) {
            // The house advertisement, labelled as an ad at its top left.
            Picture(house.banner, l.banner);
            AdLabel(house, l.banner, k);
        } else {
            rect(l.banner, kAdBannerColor);
            // A headline bar and a button, so the strip reads as an ad.
            const AdRect& b = l.banner;
            rect({b.x + b.width * 0.06f, b.y + b.height * 0.4f, b.width * 0.5f, b.height * 0.2f},
                 kAdInkColor);
            rect({b.x + b.width * 0.7f, b.y + b.height * 0.25f, b.width * 0.24f, b.height * 0.5f},
                 kAdAccentColor);
        }
    }
    if (interstitial || video) {
        rect(l.screen, interstitial ? kAdBackdropColor : kAdVideoColor);
        if (interstitial && house.card) {
            // The card keeps its picture's shape, centred in the screen's middle.
            const float room = std::min(l.screen.width, l.screen.height) * 0.76f;
            const float w = room * 0.75f, h = room;
            const AdRect card{l.screen.x + (l.screen.width - w) * 0.5f,
                              l.screen.y + (l.screen.height - h) * 0.5f, w, h};
            Picture(house.card, card);
            AdLabel(house, card, k * 1.6f);
        } else if (interstitial) {
            const AdRect card = inset(l.screen, std::min(l.screen.width, l.screen.height) * 0.12f);
            rect(card, kAdBannerColor);
            rect({card.x + card.width * 0.1f, card.y + card.height * 0.62f, card.width * 0.8f,
                  card.height * 0.12f},
                 kAdInkColor);
            rect({card.x + card.width * 0.3f, card.y + card.height * 0.18f, card.width * 0.4f,
                  card.height * 0.18f},
                 kAdAccentColor);
        } else {
            rect(l.videoBar, kAdBarColor);
            AdRect done = l.videoBar;
            done.width *= ads->RewardedVideoProgress();
            rect(done, kAdAccentColor);
            rect(l.videoLink, kAdAccentColor);
        }
        // The close control: a dark square with a white cross.
        const AdRect& c = l.closeControl;
        rect(c, kAdCloseColor);
        const float bar = std::max(2.0f, std::round(3 * k));
        const float len = c.width * 0.7f;
        const float cx = c.x + c.width * 0.5f, cy = c.y + c.height * 0.5f;
        constexpr float kQuarter = 0.78539816f;
        ScreenRect(cx - len * 0.5f, cy - bar * 0.5f, len, bar, Rgba::White(), kQuarter);
        ScreenRect(cx - len * 0.5f, cy - bar * 0.5f, len, bar, Rgba::White(), -kQuarter);
    }
}

}  // namespace eng
