#pragma once
// Small builders for UI tests: a stepped world with the UI system and elements placed by
// anchors.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace uitest {

using eng::Vec2;
using eng::ui::Rect;
using eng::ui::RectLayout;

inline ::testing::AssertionResult RectNear(const Rect& a, const Rect& b, float eps = 0.01f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
        std::fabs(a.width - b.width) <= eps && std::fabs(a.height - b.height) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height << ") vs (" << b.x
           << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

struct UiWorld {
    test::TestWorld world;
    eng::ui::UiSystem& ui;

    explicit UiWorld(eng::EngineConfig config = {})
        : world(config), ui(eng::ui::InstallUiSystem(world.engine())) {}

    void Screen(int w, int h) {
        world.SetScreen(w, h);
        world.Step();
    }

    eng::ui::Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
        eng::SceneObject* go = world.Create(name);
        auto* c = go->Add<eng::ui::Canvas>();
        c->sortOrder = sortOrder;
        return c;
    }

    // An element under `parent` laid out by anchors, pivot, anchored position and size.
    RectLayout& Element(const std::string& name, eng::Transform* parent, Vec2 aMin, Vec2 aMax,
                        Vec2 pivot, Vec2 pos, Vec2 size) {
        eng::SceneObject* go = world.Create(name, parent);
        RectLayout& r = RectLayout::Of(*go);
        r.Set(aMin, aMax, pivot, pos, size);
        return r;
    }

    // A centred-anchor box whose lower-left corner is at `min` in a full-screen canvas
    // (canvas units) with size `size`.
    RectLayout& Box(const std::string& name, eng::Transform* parent, Vec2 min, Vec2 size) {
        return Element(name, parent, {0, 0}, {0, 0}, {0, 0}, min, size);
    }

    eng::ui::Image* ImageBox(const std::string& name, eng::Transform* parent, Vec2 min, Vec2 size) {
        RectLayout& r = Box(name, parent, min, size);
        return r.sceneObject().Add<eng::ui::Image>();
    }

    // Press and release at `p` over two frames.
    void Tap(Vec2 p) {
        world.Press(p);
        world.Step();
        world.Release();
        world.Step();
    }
};

}  // namespace uitest
