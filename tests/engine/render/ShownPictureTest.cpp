// The window's kept picture: a frame whose list draws the same is known as unchanged, and each
// kind of change a screen can make (a quad moved or faded, a mesh turned, a texture's pixels
// changed, the size, the clear colour) is seen as a change; so is a picture the window lost.
// How much of a frame held still since the last one (its first quads) is told too.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/render/ShownPicture.h"

namespace {

struct Frame {
    std::shared_ptr<eng::Texture> page = std::make_shared<eng::Texture>();
    std::shared_ptr<eng::Mesh> mesh = std::make_shared<eng::Mesh>();
    std::shared_ptr<eng::Texture> own = std::make_shared<eng::Texture>();  // a picture's own
    eng::DrawList list;

    Frame() {
        list.width = 320;
        list.height = 240;
        list.hasCamera = true;
        eng::DrawList::MeshDraw& d = list.meshes.emplace_back();
        d.mesh = mesh;
        eng::DrawList::Batch& b = list.batches.emplace_back();
        b.texture = page;
        b.quadCount = 1;
        for (int i = 0; i < 4; ++i)
            list.vertices.push_back({10.0f * i, 5, 0, 0, 0, 1, 1, 1, 1});
    }
};

struct Change {
    std::string name;
    void (*apply)(Frame&);
};
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class ShownPictureChanges : public ::testing::TestWithParam<Change> {};

TEST_P(ShownPictureChanges, AreSeen) {
    Frame f;
    eng::ShownPicture shown;
    shown.Keep(f.list);
    ASSERT_TRUE(shown.Same(f.list));
    GetParam().apply(f);
    EXPECT_FALSE(shown.Same(f.list));
    shown.Keep(f.list);
    EXPECT_TRUE(shown.Same(f.list)) << "kept again, the changed frame is the picture";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ShownPictureChanges,
    ::testing::Values(
        Change{"QuadMoved", [](Frame& f) { f.list.vertices[2].x += 0.5f; }},
        Change{"QuadFaded", [](Frame& f) { f.list.vertices[0].a = 0.5f; }},
        Change{"QuadAdded",
               [](Frame& f) {
                   for (int i = 0; i < 4; ++i)
                       f.list.vertices.push_back(f.list.vertices[i]);
                   f.list.batches[0].quadCount = 2;
               }},
        Change{"PagePixelsChanged", [](Frame& f) { ++f.page->revision; }},
        Change{"BatchOnAnotherTexture",
               [](Frame& f) { f.list.batches[0].texture = std::make_shared<eng::Texture>(); }},
        Change{"BlendChanged",
               [](Frame& f) { f.list.batches[0].blend = eng::DrawList::Blend::Additive; }},
        Change{"MeshTurned", [](Frame& f) { f.list.meshes[0].mvp.at(0, 1) = 0.25f; }},
        Change{"MeshTinted", [](Frame& f) { f.list.meshes[0].color.g = 0.5f; }},
        Change{"MeshGone", [](Frame& f) { f.list.meshes.clear(); }},
        Change{"CameraMoved", [](Frame& f) { f.list.viewProj.at(2, 3) = 1; }},
        Change{"LightMoved", [](Frame& f) { f.list.lightTowards.x = 1; }},
        Change{"ClearColour", [](Frame& f) { f.list.clearColor.r = 0.25f; }},
        Change{"Resized", [](Frame& f) { f.list.width = 640; }}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

TEST(ShownPicture, NothingKeptIsNeverTheSame) {
    Frame f;
    eng::ShownPicture shown;
    EXPECT_FALSE(shown.Same(f.list));
}

TEST(ShownPicture, ALostPictureIsDrawnAgain) {
    Frame f;
    eng::ShownPicture shown;
    shown.Keep(f.list);
    shown.Forget();
    EXPECT_FALSE(shown.Same(f.list));
}

// Behind a dialog only the meshes and the quads up to its dimmer count.
TEST(ShownPicture, WhatLiesBehindIgnoresTheQuadsInFront) {
    Frame f;
    for (int i = 0; i < 4; ++i)
        f.list.vertices.push_back({0, 0, 0, 0, 0, 1, 1, 1, 1});
    f.list.batches[0].quadCount = 2;
    eng::ShownPicture behind;
    behind.Keep(f.list, 1);
    f.list.vertices[5].a = 0.25f;  // the second quad: in front
    EXPECT_TRUE(behind.Same(f.list, 1));
    EXPECT_FALSE(behind.Same(f.list)) << "the whole list is not what was kept";
    f.list.vertices[1].a = 0.25f;  // the first: behind
    EXPECT_FALSE(behind.Same(f.list, 1));
    f.list.vertices[1].a = 1;
    f.list.meshes[0].color.r = 0.5f;
    EXPECT_FALSE(behind.Same(f.list, 1));
}

// How far a frame held still since the last one: the quads up to the first that changed, over
// the same meshes.
struct Still {
    std::string name;
    void (*apply)(Frame&);
    int64_t quads;
};
void PrintTo(const Still& c, std::ostream* os) {
    *os << c.name;
}

class ShownPictureStill : public ::testing::TestWithParam<Still> {};

TEST_P(ShownPictureStill, UpToTheFirstQuadThatChanged) {
    Frame f;
    // Three quads: two on the page, one on a texture of its own.
    for (int i = 0; i < 4; ++i)
        f.list.vertices.push_back({0, 20.0f * i, 0, 0, 0, 1, 1, 1, 1});
    f.list.batches[0].quadCount = 2;
    eng::DrawList::Batch& own = f.list.batches.emplace_back();
    own.texture = f.own;
    own.firstQuad = 2;
    own.quadCount = 1;
    for (int i = 0; i < 4; ++i)
        f.list.vertices.push_back({5, 20.0f * i, 0, 0, 0, 1, 1, 1, 1});
    eng::ShownPicture shown;
    shown.Keep(f.list);
    GetParam().apply(f);
    EXPECT_EQ(shown.StillQuads(f.list), GetParam().quads);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ShownPictureStill,
    ::testing::Values(Still{"NothingChanged", [](Frame&) {}, 3},
                      Still{"LastQuadMoved", [](Frame& f) { f.list.vertices[9].y += 1; }, 2},
                      Still{"SecondQuadFaded", [](Frame& f) { f.list.vertices[4].a = 0.5f; }, 1},
                      Still{"FirstQuadMoved", [](Frame& f) { f.list.vertices[0].x = 1; }, 0},
                      Still{"LastQuadGone",
                            [](Frame& f) {
                                f.list.batches.pop_back();
                                f.list.vertices.resize(8);
                            },
                            2},
                      Still{"QuadAddedAtTheEnd",
                            [](Frame& f) {
                                for (int i = 0; i < 4; ++i)
                                    f.list.vertices.push_back(f.list.vertices[8 + i]);
                                f.list.batches[1].quadCount = 2;
                            },
                            3},
                      Still{"OwnTexturePixelsChanged", [](Frame& f) { ++f.own->revision; }, 2},
                      Still{"PagePixelsChanged", [](Frame& f) { ++f.page->revision; }, 0},
                      Still{"MeshTurned", [](Frame& f) { f.list.meshes[0].mvp.at(0, 1) = 0.25f; },
                            -1},
                      Still{"CameraMoved", [](Frame& f) { f.list.viewProj.at(2, 3) = 1; }, -1},
                      Still{"Resized", [](Frame& f) { f.list.height = 480; }, -1}),
    [](const ::testing::TestParamInfo<Still>& info) { return info.param.name; });

TEST(ShownPicture, NothingKeptHeldNothingStill) {
    Frame f;
    eng::ShownPicture shown;
    EXPECT_EQ(shown.StillQuads(f.list), -1);
}

TEST(ShownPicture, AnEqualListBuiltAfreshIsTheSame) {
    Frame f;
    eng::ShownPicture shown;
    shown.Keep(f.list);
    eng::DrawList again = f.list;  // other storage, same picture
    EXPECT_TRUE(shown.Same(again));
}

}  // namespace
