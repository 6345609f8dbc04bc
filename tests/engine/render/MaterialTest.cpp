/*
 * Checks how renderers share materials, how shaders are found by name, how a sprite's pixel
 * rectangle becomes a size and texture coordinates, and how solid textures are filled. Renderers
 * hold a shared material by pointer, so a write through one shows on the others, until material()
 * gives a renderer a copy of its own. Tests that need the scene systems install them right after
 * making their world, before any material or shader is asked for.
 */
#include <gtest/gtest.h>

#include "engine/core/LiveList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneSystems.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using namespace eng;

TEST(Material, ASharedMaterialChangeShowsOnEveryRendererUsingIt) {
    test::TestWorld world;
    InstallSceneSystems(world.engine());
    auto shared = Material::Make("Skin", "Standard", {1, 0.8f, 0.6f});
    ASSERT_NE(shared->shader, nullptr);
    auto* a = world.Create("A")->Add<MeshRenderer>();
    auto* b = world.Create("B")->Add<MeshRenderer>();
    auto* other = world.Create("C")->Add<MeshRenderer>();
    a->sharedMaterial = b->sharedMaterial = shared;
    other->sharedMaterial = Material::Make("Steel", "Standard");

    const Shader* unlit = Shader::Find("Unlit/Color");
    ASSERT_NE(unlit, nullptr);
    // Points the material at another shader and leaves the Standard shader itself alone, so the
    // third renderer, whose separate material also uses Standard, must not change.
    a->sharedMaterial->shader = unlit;
    a->sharedMaterial->color = Rgba{0, 1, 0};
    EXPECT_EQ(b->sharedMaterial->shader, unlit);
    EXPECT_EQ(b->sharedMaterial->color, (Rgba{0, 1, 0}));
    EXPECT_EQ(other->sharedMaterial->shader, Shader::Find("Standard"));

    // An own copy: changes to it stay on that renderer, and it is made once.
    Material* own = b->material();
    // The same pointer twice shows that the second call made no new copy, which would have lost
    // changes made to the first.
    EXPECT_EQ(b->material(), own);
    own->color = Rgba{1, 0, 0};
    EXPECT_EQ(a->sharedMaterial->color, (Rgba{0, 1, 0}));
    EXPECT_EQ(own->shader, unlit);
    EXPECT_EQ(own->name, "Skin (Instance)");
    // Assigning a shared material again drops the copy; the next copy is made from it.
    b->sharedMaterial = shared;
    // Green comes from the shared material; red would mean that the dropped copy had been reused.
    // The pointer own is not used from here on.
    EXPECT_EQ(b->material()->color, (Rgba{0, 1, 0}));
    b->material()->color = Rgba{0, 0, 1};
    EXPECT_EQ(shared->color, (Rgba{0, 1, 0}));
}

TEST(Shader, FoundByNameOnceRegistered) {
    test::TestWorld world;
    InstallSceneSystems(world.engine());
    for (std::string_view n : Shader::BuiltinNames())
        EXPECT_NE(Shader::Find(n), nullptr) << n;
    EXPECT_EQ(Shader::Find("Custom/Glow"), nullptr);
    Shader* glow = Shader::Register("Custom/Glow");
    EXPECT_EQ(Shader::Find("Custom/Glow"), glow);
    // Registering a name again hands back the existing shader, so pointers already held by
    // materials stay the right ones.
    EXPECT_EQ(Shader::Register("Custom/Glow"), glow);
    EXPECT_EQ(glow->Name(), "Custom/Glow");

    LogCapture log;
    // An unknown shader name still yields a material, but with a null shader, so code that uses
    // the shader has to allow for that.
    auto m = Material::Make("Odd", "No/Such");
    EXPECT_EQ(m->shader, nullptr);
    EXPECT_TRUE(log.Contains("Material::Make(): no shader 'No/Such' for material 'Odd'"));
}

TEST(SpriteRenderer, SharesTheDefaultSpriteMaterialAndCarriesSpriteAndTint) {
    test::TestWorld world;
    auto flagTexture = Texture::Solid("flags", 64, 32, Rgba::White());
    auto german = std::make_shared<Sprite>();
    german->name = "German";
    german->texture = flagTexture;
    // In pixels: the right half of the 64 by 32 sheet. At 16 pixels per unit it measures 32 / 16 =
    // 2 units each way, and its coordinates start at 32 / 64 = 0.5.
    german->rect = {32, 0, 32, 32};
    german->pixelsPerUnit = 16;
    EXPECT_EQ(german->Size(), (Vec2{2, 2}));
    TextureRect uv = german->UvRect();
    EXPECT_FLOAT_EQ(uv.x, 0.5f);
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FLOAT_EQ(uv.height, 1.0f);
    auto whole = Sprite::Make("English", flagTexture);
    EXPECT_FLOAT_EQ(whole->rect.width, 64);

    auto* r1 = world.Create("Flag1")->Add<SpriteRenderer>();
    auto* r2 = world.Create("Flag2")->Add<SpriteRenderer>();
    EXPECT_EQ(r1->sharedMaterial, r2->sharedMaterial);
    EXPECT_EQ(r1->sharedMaterial->shader->Name(), "Sprites/Default");
    r1->sprite = german;
    // The tint belongs to the renderer, not to the material both share, so the second one stays
    // white.
    r1->color.a = 0.5f;
    EXPECT_EQ(r1->sprite->name, "German");
    EXPECT_EQ(r2->color, Rgba::White());

    // The renderer draws the live ones.
    auto live = [] {
        size_t n = 0;
        // The list is kept by the base type, so renderers whose object has no SpriteRenderer are
        // left out of the count.
        for (Renderer* r : LiveList<Renderer>::All(Engine::Current().context()))
            n += r->Get<SpriteRenderer>() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(live(), 2u);
    r2->sceneObject().SetShown(false);
    EXPECT_EQ(live(), 1u);
}

TEST(Texture, SolidFillsEveryPixel) {
    auto t = Texture::Solid("red", 3, 2, {1, 0, 0, 0.5f});
    ASSERT_TRUE(t->Valid());
    // Four bytes a pixel. Alpha 0.5 gives 127.5, which is rounded up to 128.
    for (size_t i = 0; i < t->pixels.size(); i += 4) {
        EXPECT_EQ(t->pixels[i], 255);
        EXPECT_EQ(t->pixels[i + 1], 0);
        EXPECT_EQ(t->pixels[i + 3], 128);
    }
    // A zero width still returns a texture object, only one that is not valid.
    EXPECT_FALSE(Texture::Solid("none", 0, 4, Rgba::White())->Valid());
}
