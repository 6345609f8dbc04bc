// The pixel count of a draw list: hand-made lists whose covered area is known, so a miscount in
// the clipping, the culling or the screen mapping shows as a wrong figure; with the depth test,
// walls over each other in either order and of either kind.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/DrawListCost.h"

namespace {

constexpr int kW = 200, kH = 100;

// A screen-space quad from (x0, y0) to (x1, y1) in pixels, in a batch of its own.
void AddScreenQuad(eng::DrawList& list, float x0, float y0, float x1, float y1,
                   eng::DrawList::Space space = eng::DrawList::Space::Screen) {
    eng::DrawList::Batch& b = list.batches.emplace_back();
    b.firstQuad = static_cast<uint32_t>(list.QuadCount());
    b.quadCount = 1;
    b.space = space;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i)
        list.vertices.push_back({xs[i], ys[i], 0, 0, 0, 1, 1, 1, 1});
}

// One triangle given in clip space (w = 1 unless `mvp` says otherwise).
void AddTriangle(eng::DrawList& list, std::vector<eng::Vec3> corners, eng::Mat4 mvp = {}) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->vertices = std::move(corners);
    mesh->indices = {0, 1, 2};
    eng::DrawList::MeshDraw& d = list.meshes.emplace_back();
    d.mesh = mesh;
    d.mvp = mvp;
}

// w = -z: a camera looking down -z with no depth range, enough to put a point behind it.
eng::Mat4 Perspective() {
    eng::Mat4 m;
    m.at(3, 2) = -1;
    m.at(3, 3) = 0;
    return m;
}

struct Case {
    std::string name;
    void (*build)(eng::DrawList&);
    double screens;
    size_t draws;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class DrawListCostTest : public ::testing::TestWithParam<Case> {};

TEST_P(DrawListCostTest, CountsTheCoveredPixels) {
    eng::DrawList list;
    list.width = kW;
    list.height = kH;
    GetParam().build(list);
    eng::DrawListCost cost = eng::MeasureDrawList(list);
    EXPECT_NEAR(cost.Screens(kW, kH), GetParam().screens, 1e-4);
    EXPECT_EQ(cost.draws, GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DrawListCostTest,
    ::testing::Values(
        Case{"Empty", [](eng::DrawList&) {}, 0.0, 0},
        Case{"FullScreenQuad", [](eng::DrawList& l) { AddScreenQuad(l, 0, 0, kW, kH); }, 1.0, 1},
        Case{"QuadHalfOffTheRight",
             [](eng::DrawList& l) { AddScreenQuad(l, kW / 2.0f, 0, kW * 1.5f, kH); }, 0.5, 1},
        Case{"QuadWhollyOffScreen", [](eng::DrawList& l) { AddScreenQuad(l, -50, -50, -10, -10); },
             0.0, 1},
        // Overlaps are shaded once per draw.
        Case{"TwoQuadsOverEachOther",
             [](eng::DrawList& l) {
                 AddScreenQuad(l, 0, 0, kW, kH);
                 AddScreenQuad(l, 0, 0, kW, kH);
             },
             2.0, 2},
        Case{"WorldQuadThroughTheCamera",
             [](eng::DrawList& l) { AddScreenQuad(l, -1, -1, 1, 0, eng::DrawList::Space::World); },
             0.5, 1},
        // Clockwise on screen is a front face: half the screen.
        Case{"FrontFace",
             [](eng::DrawList& l) {
                 AddTriangle(l, {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
             },
             0.5, 1},
        Case{"BackFaceIsCulled",
             [](eng::DrawList& l) {
                 AddTriangle(l, {{-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
             },
             0.0, 1},
        // Twice the screen's width: only the part inside it counts.
        Case{"FaceClippedToTheViewport",
             [](eng::DrawList& l) {
                 AddTriangle(l, {{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}});
             },
             1.0, 1},
        Case{"FaceBehindTheCamera",
             [](eng::DrawList& l) {
                 AddTriangle(l, {{-1, -1, 2}, {-1, 1, 2}, {1, 1, 2}}, Perspective());
             },
             0.0, 1},
        // In front at z = -1 (w = 1): the same half screen as without the camera.
        Case{"FaceInFrontOfTheCamera",
             [](eng::DrawList& l) {
                 AddTriangle(l, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}, Perspective());
             },
             0.5, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(DrawListCost, BrokenIndicesAreSkipped) {
    eng::DrawList list;
    list.width = kW;
    list.height = kH;
    AddTriangle(list, {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
    auto broken = std::make_shared<eng::Mesh>(*list.meshes[0].mesh);
    broken->indices = {0, 1, 7};
    list.meshes[0].mesh = broken;
    EXPECT_EQ(eng::MeasureDrawList(list).Pixels(), 0.0);
}

// A face over the whole screen at depth `z` (clip space, w = 1): two front triangles.
void AddWall(eng::DrawList& list, float z, bool translucent = false, bool late = false) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->vertices = {{-1, -1, z}, {-1, 1, z}, {1, 1, z}, {1, -1, z}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    eng::DrawList::MeshDraw& d = list.meshes.emplace_back();
    d.mesh = mesh;
    d.translucent = translucent;
    d.late = late;
}

class DrawListShadedTest : public ::testing::TestWithParam<Case> {};

// With the depth test: what is hidden by a mesh drawn before it is not shaded.
TEST_P(DrawListShadedTest, CountsWhatPassesTheDepthTest) {
    eng::DrawList list;
    list.width = kW;
    list.height = kH;
    GetParam().build(list);
    std::vector<float> depth;
    eng::DrawListCost cost = eng::MeasureShaded(list, depth);
    EXPECT_NEAR(cost.Screens(kW, kH), GetParam().screens, 0.01);
    EXPECT_EQ(cost.draws, GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DrawListShadedTest,
    ::testing::Values(
        Case{"Empty", [](eng::DrawList&) {}, 0.0, 0},
        Case{"OneWall", [](eng::DrawList& l) { AddWall(l, 0); }, 1.0, 1},
        Case{"NearThenFar",
             [](eng::DrawList& l) {
                 AddWall(l, -0.5f);
                 AddWall(l, 0.5f);
             },
             1.0, 2},
        Case{"FarThenNear",
             [](eng::DrawList& l) {
                 AddWall(l, 0.5f);
                 AddWall(l, -0.5f);
             },
             2.0, 2},
        // The same depth passes the usual test (less or equal), not a late mesh's strict one.
        Case{"EqualDepth",
             [](eng::DrawList& l) {
                 AddWall(l, 0);
                 AddWall(l, 0);
             },
             2.0, 2},
        Case{"EqualDepthLate",
             [](eng::DrawList& l) {
                 AddWall(l, 0);
                 AddWall(l, 0, false, true);
             },
             1.0, 2},
        // A see-through mesh is tested but writes no depth.
        Case{"SeeThroughInFrontHidesNothing",
             [](eng::DrawList& l) {
                 AddWall(l, -0.5f, true);
                 AddWall(l, 0.5f);
             },
             2.0, 2},
        Case{"BeyondTheFarPlane", [](eng::DrawList& l) { AddWall(l, 1.5f); }, 0.0, 1},
        Case{"BackFaceIsCulled",
             [](eng::DrawList& l) {
                 AddTriangle(l, {{-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
             },
             0.0, 1},
        Case{"FrontFace",
             [](eng::DrawList& l) {
                 AddTriangle(l, {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
             },
             0.5, 1},
        Case{"FaceClippedToTheViewport",
             [](eng::DrawList& l) {
                 AddTriangle(l, {{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}});
             },
             1.0, 1},
        Case{"FaceInFrontOfTheCamera",
             [](eng::DrawList& l) {
                 AddTriangle(l, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}, Perspective());
             },
             0.5, 1},
        // Quads have no depth test here: their whole area, over a mesh or not.
        Case{"QuadOverAWall",
             [](eng::DrawList& l) {
                 AddWall(l, 0);
                 AddScreenQuad(l, 0, 0, kW / 2.0f, kH);
             },
             1.5, 2}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Two triangles sharing an edge shade every pixel once: none twice, none missed.
TEST(DrawListCost, ShadedFacesSharingAnEdgeCountEachPixelOnce) {
    eng::DrawList list;
    list.width = kW;
    list.height = kH;
    AddWall(list, 0);
    std::vector<float> depth;
    EXPECT_EQ(eng::MeasureShaded(list, depth).Pixels(), static_cast<double>(kW) * kH);
}

}  // namespace
