// The draw list the engine builds for the GL backend, checked without a GPU: batches of a busy
// screen, labels laid out once, the atlas left alone on a steady frame, culled meshes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using eng::Vec2;

// Every glyph is a block 0.5 of the size wide and the size tall; the pen moves 0.6 of it.
class BlockFont final : public eng::FontSource {
  public:
    int rendered = 0;
    int measured = 0;
    bool ready = true;
    bool Ready() const override { return ready; }
    eng::FontFace Face(std::string_view, bool bold, bool, int px) override {
        return static_cast<eng::FontFace>(px * 2 + (bold ? 1 : 0));
    }
    eng::FontMetrics Metrics(eng::FontFace f) override {
        int px = static_cast<int>(f / 2);
        return {px * 8 / 10, px * 2 / 10, px};
    }
    eng::GlyphMetrics Glyph(eng::FontFace f, char32_t) override {
        return {0, static_cast<int>(f / 2) * 6 / 10};
    }
    int Kerning(eng::FontFace, char32_t, char32_t) override { return 0; }
    int Measure(eng::FontFace f, std::string_view s) override {
        ++measured;
        return static_cast<int>(s.size()) * (static_cast<int>(f / 2) * 6 / 10);
    }
    bool Render(eng::FontFace f, char32_t cp, eng::GlyphBitmap& out) override {
        ++rendered;
        int px = static_cast<int>(f / 2);
        out.width = cp == ' ' ? 0 : px / 2;
        out.height = cp == ' ' ? 0 : px;
        out.alpha.assign(static_cast<size_t>(out.width * out.height), 255);
        return true;
    }
};

struct DrawLists : ::testing::Test {
    test::TestWorld world;
    BlockFont font;
    eng::DrawListBuilder builder{&font};
    eng::DrawList list;
    eng::ui::Canvas* canvas = nullptr;

    void SetUp() override {
        world.SetScreen(400, 300);
        canvas = world.Create("Canvas")->Add<eng::ui::Canvas>();
    }
    eng::SceneObject* Element(Vec2 min, Vec2 size) {
        eng::SceneObject* go = world.Create("Element", &canvas->transform());
        eng::ui::RectLayout::Of(*go).Set({0, 0}, {0, 0}, {0, 0}, min, size);
        return go;
    }
    eng::ui::Text* Label(Vec2 min, const std::string& text) {
        auto* t = Element(min, {200, 30})->Add<eng::ui::Text>();
        t->text = text;
        t->fontSize = 20;
        return t;
    }
    void Frame() {
        world.Step();
        builder.Build(world.engine(), 400, 300, list);
    }
};

TEST_F(DrawLists, ABusyScreenIsOneBatchAndABigPictureItsOwn) {
    auto small = eng::Sprite::Make("small", eng::Texture::Solid("small", 32, 32, {1, 0, 0, 1}));
    auto other = eng::Sprite::Make("other", eng::Texture::Solid("other", 16, 16, {0, 1, 0, 1}));
    for (int i = 0; i < 20; ++i) {
        auto* img = Element({static_cast<float>(i * 10), 0}, {20, 20})->Add<eng::ui::Image>();
        img->sprite = i % 3 == 0 ? nullptr : i % 3 == 1 ? small : other;
        Label({static_cast<float>(i * 10), 40}, "Item " + std::to_string(i));
    }
    Frame();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, builder.Atlas().Page(0));
    EXPECT_EQ(list.batches[0].space, eng::DrawList::Space::Screen);
    // The images, then "Item N": five glyphs, six from 10 on (a space draws nothing).
    EXPECT_EQ(list.QuadCount(), 20u + 10u * 5u + 10u * 6u);

    // Too big for the atlas: drawn from its own texture, between two runs of atlas quads.
    auto big = eng::Texture::Solid("big", 512, 512, {0, 0, 1, 1});
    Element({0, 100}, {100, 100})->Add<eng::ui::Image>()->sprite = eng::Sprite::Make("big", big);
    Element({0, 200}, {10, 10})->Add<eng::ui::Image>();
    Frame();
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[1].texture, big);
    EXPECT_EQ(list.batches[1].quadCount, 1u);
    EXPECT_EQ(list.batches[2].texture, builder.Atlas().Page(0));
}

TEST_F(DrawLists, LabelsAreLaidOutOnceAndAgainOnlyWhenTheirInputsChange) {
    eng::ui::Text* label = Label({10, 10}, "Hello there");
    Frame();
    const uint64_t made = builder.Text().Relayouts();
    const int rendered = font.rendered, measured = font.measured;
    const uint32_t revision = builder.Atlas().Page(0)->revision;
    ASSERT_GT(rendered, 0);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(builder.Text().Relayouts(), made);
    EXPECT_EQ(font.rendered, rendered);
    EXPECT_EQ(font.measured, measured);
    EXPECT_EQ(builder.Atlas().Page(0)->revision, revision) << "a steady frame uploads nothing";

    // A colour is applied as drawn: no new layout, the quads take it.
    label->color = {1, 0, 0, 0.5f};
    Frame();
    EXPECT_EQ(builder.Text().Relayouts(), made);
    EXPECT_FLOAT_EQ(list.vertices[0].a, 0.5f);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"text", [&] { label->text = "Hello again"; }},
        {"size", [&] { label->fontSize = 24; }},
        {"style", [&] { label->fontStyle = eng::ui::FontStyle::Bold; }},
        {"width",
         [&] {
             label->Layout().sizeOffset = {150, 30};
         }},
        {"scale",
         [&] {
             label->transform().localScale = {2, 2, 1};
         }},
        {"alignment", [&] { label->alignment = eng::ui::TextAlign::BottomRight; }},
    };
    uint64_t before = builder.Text().Relayouts();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        Frame();
        EXPECT_EQ(builder.Text().Relayouts(), before + 1);
        before = builder.Text().Relayouts();
        Frame();
        EXPECT_EQ(builder.Text().Relayouts(), before);
    }
    // Glyphs already in the atlas are not rendered again for a new text.
    const int now = font.rendered;
    label->text = "Hello";
    Frame();
    EXPECT_EQ(font.rendered, now);
}

TEST_F(DrawLists, GlyphsArePlacedAlongTheLineInTheLabelsRectangle) {
    eng::ui::Text* label = Label({10, 10}, "ab");
    label->alignment = eng::ui::TextAlign::TopLeft;
    Frame();
    ASSERT_EQ(list.QuadCount(), 2u);
    // Block glyphs 10 wide, pen steps of 12, their tops at the rectangle's top (10 + 30).
    const eng::QuadVertex* v = list.vertices.data();
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[1].x, 20);
    EXPECT_FLOAT_EQ(v[4].x, 22);
    EXPECT_FLOAT_EQ(v[2].y, 40);
    EXPECT_FLOAT_EQ(v[0].y, 20);

    // Wrapping at the rectangle's width puts the second word on a line below.
    label->text = "abcdefghijklmno pq";
    label->Layout().sizeOffset = {200, 60};
    Frame();
    ASSERT_EQ(list.QuadCount(), 17u);
    EXPECT_LT(list.vertices[15 * 4].y, list.vertices[0].y - 15);
}

TEST_F(DrawLists, WithoutAFontLabelsDrawNothingAndSaySoOnce) {
    font.ready = false;
    eng::DrawListBuilder none(nullptr);
    Label({10, 10}, "Hello");
    Label({10, 50}, "there");
    for (eng::DrawListBuilder* b : {&builder, &none}) {
        SCOPED_TRACE(b == &none ? "no font source" : "a font source without a font");
        eng::LogCapture log;
        for (int i = 0; i < 3; ++i) {
            world.Step();
            b->Build(world.engine(), 400, 300, list);
        }
        EXPECT_EQ(list.QuadCount(), 0u);
        EXPECT_EQ(log.Count("TextLayout::Make(): no font found (DejaVuSans.ttf); labels are not "
                            "drawn"),
                  1u);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_EQ(font.rendered, 0);
}

TEST_F(DrawLists, MeshesOutOfViewAreLeftOut) {
    eng::SceneObject* cam = world.Create("Camera");
    cam->tag = eng::Camera::kMainCameraTag;
    cam->transform().localPosition = {0, 0, -5};
    cam->Add<eng::Camera>();
    auto box = eng::Mesh::Box();
    for (float x : {-1.0f, 1.0f, 40.0f}) {
        eng::SceneObject* go = world.Create("Box");
        go->transform().localPosition = {x, 0, 0};
        auto* mr = go->Add<eng::MeshRenderer>();
        mr->mesh = box;
        mr->sharedMaterial = eng::Material::Make("m", eng::Shader::kStandard);
    }
    Frame();
    ASSERT_TRUE(list.hasCamera);
    EXPECT_EQ(list.meshes.size(), 2u);
    for (const auto& m : list.meshes)
        EXPECT_LT(m.model.at(0, 3), 10);
}

// A dialog's dimmer marks what lies behind it; a small see-through panel, an opaque full-screen
// one or a picture does not.
TEST_F(DrawLists, ADimmerOverMostOfTheScreenMarksWhatLiesBehindIt) {
    Element({0, 0}, {50, 50})->Add<eng::ui::Image>();
    Element({0, 0}, {400, 300})->Add<eng::ui::Image>();  // opaque: a screen's background
    Element({10, 10}, {100, 100})->Add<eng::ui::Image>()->color = {0, 0, 0, 0.5f};
    Frame();
    EXPECT_EQ(list.backdropQuads, 0u);

    Element({0, 30}, {400, 270})->Add<eng::ui::Image>()->color = {0, 0, 0, 0.6f};  // 90 %
    Element({100, 100}, {200, 100})->Add<eng::ui::Image>();  // the dialog's frame
    Frame();
    EXPECT_EQ(list.backdropQuads, 4u);
    EXPECT_EQ(list.QuadCount(), 5u);

    // A later one is the dialog in front: everything up to it lies behind.
    Element({0, 0}, {400, 300})->Add<eng::ui::Image>()->color = {0, 0, 0, 0.3f};
    Frame();
    EXPECT_EQ(list.backdropQuads, 6u);
}

// An opaque plain panel over every pixel (the splash) hides all before it; one a pixel short,
// a see-through one or a picture does not.
TEST_F(DrawLists, AnOpaquePanelOverTheWholeScreenCoversWhatLiesBefore) {
    Element({0, 0}, {50, 50})->Add<eng::ui::Image>();
    Element({0, 0}, {400, 299})->Add<eng::ui::Image>();                            // short
    Element({0, 0}, {400, 300})->Add<eng::ui::Image>()->color = {0, 0, 0, 0.99f};  // see-through
    auto* picture = Element({0, 0}, {400, 300})->Add<eng::ui::Image>();
    picture->sprite = eng::Sprite::Make("p", eng::Texture::Solid("p", 4, 4, {1, 1, 1, 1}), 1);
    Frame();
    EXPECT_EQ(list.coverQuads, 0u);

    Element({-10, -10}, {420, 320})->Add<eng::ui::Image>()->color = {0.1f, 0.1f, 0.1f, 1};
    Element({100, 100}, {200, 100})->Add<eng::ui::Image>();  // the splash's bar, over it
    Frame();
    EXPECT_EQ(list.coverQuads, 5u);
    EXPECT_EQ(list.QuadCount(), 6u);
}

// A picture whose pixels the renderer let go after uploading it keeps drawing its own part of
// the texture: the cut is worked out from the texture's size, which stays.
TEST_F(DrawLists, ASpriteWhoseUploadedPixelsWereDroppedKeepsItsPart) {
    eng::SceneObject* cam = world.Create("Camera");
    cam->tag = eng::Camera::kMainCameraTag;
    cam->transform().localPosition = {0, 0, -5};
    cam->Add<eng::Camera>();
    auto texture = eng::Texture::Solid("sheet", 64, 32, eng::Rgba::White());
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->texture = texture;
    sprite->rect = {32, 0, 32, 16};  // the bottom right quarter
    world.Create("Picture")->Add<eng::SpriteRenderer>()->sprite = sprite;
    Frame();
    ASSERT_EQ(list.QuadCount(), 1u);
    const float u0 = list.vertices[0].u, v2 = list.vertices[2].v;
    EXPECT_FLOAT_EQ(u0, 0.5f);
    EXPECT_FLOAT_EQ(v2, 0.5f);
    texture->DropPixels();
    EXPECT_FALSE(texture->Valid());
    Frame();
    ASSERT_EQ(list.QuadCount(), 1u);
    EXPECT_FLOAT_EQ(list.vertices[0].u, u0);
    EXPECT_FLOAT_EQ(list.vertices[2].v, v2);
}

// Opaque boxes made far to near come out near to far, so the depth test hides what is behind
// before it is shaded; a see-through one stays after them all, however near.
TEST_F(DrawLists, OpaqueMeshesComeNearToFarAndSeeThroughOnesLast) {
    eng::SceneObject* cam = world.Create("Camera");
    cam->tag = eng::Camera::kMainCameraTag;
    cam->transform().localPosition = {0, 0, -5};
    cam->Add<eng::Camera>();
    auto box = eng::Mesh::Box();
    auto glass = eng::Material::Make("glass", eng::Shader::kStandard, {1, 1, 1, 0.5f});
    struct Made {
        float z;
        bool seeThrough;
    };
    for (Made m : {Made{8, false}, Made{-3, true}, Made{4, false}, Made{0, false}}) {
        eng::SceneObject* go = world.Create("Box");
        go->transform().localPosition = {0, 0, m.z};
        auto* mr = go->Add<eng::MeshRenderer>();
        mr->mesh = box;
        mr->sharedMaterial =
            m.seeThrough ? glass : eng::Material::Make("m", eng::Shader::kStandard);
    }
    Frame();
    ASSERT_EQ(list.meshes.size(), 4u);
    const float order[4] = {0, 4, 8, -3};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(list.meshes[i].model.at(2, 3), order[i]) << "draw " << i;
        EXPECT_EQ(list.meshes[i].translucent, i == 3) << "draw " << i;
    }
}

}  // namespace

namespace {

// The quads of one colour, as (first vertex index / 4) in drawing order.
std::vector<size_t> QuadsOfColour(const eng::DrawList& list, eng::Rgba c) {
    std::vector<size_t> out;
    for (size_t q = 0; q < list.QuadCount(); ++q) {
        const eng::QuadVertex& v = list.vertices[q * 4];
        // Compares floats exactly and looks only at the first vertex, so the colour passed in must
        // be the very values the builder writes. Indices come out in ascending order: front() is
        // the quad drawn first and back() the one drawn last.
        if (v.r == c.r && v.g == c.g && v.b == c.b && v.a == c.a) out.push_back(q);
    }
    return out;
}

TEST_F(DrawLists, TheFocusRingSurroundsTheFocusedButtonUnderWhatIsDrawnOverIt) {
    const eng::Rgba red{1, 0, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    auto button = [&](Vec2 min, eng::Rgba c) {
        eng::SceneObject* go = Element(min, {100, 40});
        go->Add<eng::ui::Image>()->color = c;
        return go->Add<eng::ui::Button>();
    };
    button({20, 20}, red);
    eng::ui::Button* focused = button({200, 20}, blue);
    // A label's backdrop drawn later, over the right end of the focused button.
    Element({280, 30}, {60, 20})->Add<eng::ui::Image>()->color = grey;
    Frame();
    const eng::Rgba ring{1.0f, 0.78f, 0.1f, 1};
    EXPECT_TRUE(QuadsOfColour(list, ring).empty()) << "no focus, no ring";

    eng::ui::UiSystem::Of(world.engine())->SetFocus(focused);
    Frame();
    std::vector<size_t> bars = QuadsOfColour(list, ring);
    ASSERT_EQ(bars.size(), 4u);
    ASSERT_EQ(QuadsOfColour(list, blue).size(), 1u);
    ASSERT_EQ(QuadsOfColour(list, grey).size(), 1u);
    EXPECT_GT(bars.front(), QuadsOfColour(list, blue)[0]);
    EXPECT_LT(bars.back(), QuadsOfColour(list, grey)[0]);
    // Together the bars span the button and the margin around it.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t q : bars)
        for (int k = 0; k < 4; ++k) {
            const eng::QuadVertex& v = list.vertices[q * 4 + k];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
    const float m = eng::ui::UiSystem::kFocusRingMargin;
    EXPECT_NEAR(x0, 200 - m, 0.01f);
    EXPECT_NEAR(y0, 20 - m, 0.01f);
    EXPECT_NEAR(x1, 300 + m, 0.01f);
    EXPECT_NEAR(y1, 60 + m, 0.01f);
}

}  // namespace
