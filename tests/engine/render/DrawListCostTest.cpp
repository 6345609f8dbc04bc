// The pixel count of a draw list: hand-made lists whose covered area is known, so a miscount in
// the clipping, the culling or the screen mapping shows as a wrong figure.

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

}  // namespace
