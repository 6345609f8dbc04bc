/*
 * Checks how a carousel item fades with its distance from the front slot and which values it
 * accepts as its data. The fixture builds a ring of items at chosen depths with the ring's layout
 * switched off, and one world step lets each display write its alpha. One test switches the layout
 * on again, so that the ring places the items and the displays fade by the result. The data tests
 * hand SetData a std::any and look at the stored item and the sprite, which must change together
 * or not at all when an image is present.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/carousel/CarouselLayoutGroup.h"
#include "game/core/StaticData.h"
#include "game/ui/LoadoutItemDisplay.h"
#include "support/TestWorld.h"

namespace {

struct Displays {
    test::TestWorld world;
    CarouselLayoutGroup* group = nullptr;
    std::vector<LoadoutItemDisplay*> items;

    // Items at these distances behind the group; its own layout is off so they stay there.
    explicit Displays(const std::vector<float>& depths, float minAlpha = 0.2f) {
        eng::SceneObject* root = world.Create("Carousel");
        group = root->Add<CarouselLayoutGroup>();
        group->radius = 2;
        group->SetEnabled(false);
        for (size_t i = 0; i < depths.size(); ++i) {
            eng::SceneObject* go = world.Create("Item" + std::to_string(i), &root->transform());
            go->transform().localPosition = {0, 0, depths[i]};
            auto* d = go->Add<LoadoutItemDisplay>();
            d->image = go->Add<eng::SpriteRenderer>();
            // The starting alpha of 0.9 equals none of the expected results, so a display that
            // writes nothing is noticed.
            d->image->color = {0.3f, 0.4f, 0.5f, 0.9f};
            d->minAlpha = minAlpha;
            items.push_back(d);
        }
    }
    float Alpha(size_t i) const { return items[i]->image->color.a; }
};

TEST(LoadoutItemDisplay, FadesWithDistanceFromTheFrontSlot) {
    Displays d({0, 1, 2, 4, 6});
    d.world.Step();
    // Alpha falls evenly from 1 at the front to minAlpha at one ring diameter. With radius 2 the
    // diameter is 4, so depth 1 gives 1 - 0.8 * 1/4 = 0.8 and depth 2 gives 0.6. Depth 4 reaches
    // 0.2, and depth 6 is held there.
    const float want[] = {1, 0.8f, 0.6f, 0.2f, 0.2f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(d.Alpha(i), want[i]) << i;
        const eng::Rgba c = d.items[i]->image->color;
        EXPECT_EQ((eng::Rgba{c.r, c.g, c.b, 0}), (eng::Rgba{0.3f, 0.4f, 0.5f, 0}));  // only alpha
    }

    // The radius is read as the group holds it now.
    d.group->radius = 4;
    d.world.Step();
    // The diameter is now 8, so depth 2 is a quarter of the way: 1 - 0.8 * 2/8 = 0.8.
    EXPECT_FLOAT_EQ(d.Alpha(2), 0.8f);

    // A ring without size: the front item stays opaque, every other is faintest.
    d.group->radius = 0;
    d.world.Step();
    EXPECT_FLOAT_EQ(d.Alpha(0), 1);
    EXPECT_FLOAT_EQ(d.Alpha(1), 0.2f);
}

TEST(LoadoutItemDisplay, FollowsTheRingsOwnLayout) {
    Displays d({0, 0, 0, 0}, 0);
    d.group->SetEnabled(true);
    d.group->axis = {0, 1, 0};
    d.group->direction = {0, 0, 1};
    d.group->projectionMethod = CarouselLayoutProjection::Perspective;
    d.world.Step(2);  // the ring lays out, then the displays fade by it
    EXPECT_FLOAT_EQ(d.Alpha(0), 1);
    // Four items stand a quarter turn apart. The neighbour is sqrt(8), about 2.83, from the front
    // in a straight line, which over the diameter of 4 leaves about 0.29. Depth alone would be 2
    // and give 0.5.
    EXPECT_NEAR(d.Alpha(1), 1 - 0.5f * std::sqrt(8.0f) / 2, 1e-5f);
    EXPECT_NEAR(d.Alpha(2), 0, 1e-5f);
}

TEST(LoadoutItemDisplay, SetDataTakesOnlyCatalogueItems) {
    Displays d({0});
    StaticData* catalogue = nullptr;
    {
        eng::BuildScope build(d.world.scene());
        catalogue = d.world.Create("StaticData")->Add<StaticData>();
        LoadoutItemInfo apron;
        apron.name = "Leather apron";
        apron.image = eng::Sprite::Make("Leather apron", nullptr);
        catalogue->eyeWearInfos = {apron};
    }
    LoadoutItemInfo& info = catalogue->eyeWearInfos[0];
    LoadoutItemDisplay* item = d.items[0];
    auto before = eng::Sprite::Make("Before", nullptr);

    item->image->sprite = before;
    item->SetData(&info);
    EXPECT_EQ(item->info, &info);
    EXPECT_EQ(item->image->sprite, info.image);

    item->image->sprite = before;
    item->SetData(ItemRef::At(*catalogue, LoadoutObjectType::EyeGear, 0));
    EXPECT_EQ(item->info, &info);
    EXPECT_EQ(item->image->sprite, info.image);

    LoadoutItemInfo loose = info;  // a copy belongs to no catalogue
    // std::any matches the exact type, so a pointer to const is refused although it points at a
    // catalogue entry. The null pointer and the loose copy have the right type and are refused for
    // their value.
    const std::any others[] = {std::any{},
                               std::any{42},
                               std::any{std::string("apron")},
                               std::any{static_cast<LoadoutItemInfo*>(nullptr)},
                               std::any{static_cast<const LoadoutItemInfo*>(&info)},
                               std::any{&loose}};
    for (const std::any& other : others) {
        item->image->sprite = before;
        // A valid item is put back before each round, so the null below shows that SetData cleared
        // it rather than left it.
        item->info = &info;
        item->SetData(other);
        EXPECT_EQ(item->info, nullptr);
        EXPECT_EQ(item->image->sprite, before);
    }

    // Without a sprite renderer the item is still taken.
    item->image = nullptr;
    item->SetData(&info);
    EXPECT_EQ(item->info, &info);

    // The entry follows its item when the list grows.
    catalogue->eyeWearInfos.resize(64);
    EXPECT_EQ(item->info->name, "Leather apron");
}

// The parent has no CarouselLayoutGroup, so there is no front slot to measure from, and the alpha
// must stay 0.7 even at depth 9.
TEST(LoadoutItemDisplay, AnItemOffAnyRingIsLeftAlone) {
    test::TestWorld world;
    eng::SceneObject* parent = world.Create("NotACarousel");
    eng::SceneObject* go = world.Create("Loose", &parent->transform());
    go->transform().localPosition = {0, 0, 9};
    auto* d = go->Add<LoadoutItemDisplay>();
    d->image = go->Add<eng::SpriteRenderer>();
    d->image->color = {1, 1, 1, 0.7f};
    world.Step(2);
    EXPECT_EQ(d->image->color.a, 0.7f);
}

}  // namespace
