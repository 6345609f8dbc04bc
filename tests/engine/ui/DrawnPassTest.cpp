// A drawn frame lays the interface out once: the next frame routes the pointer over the pass
// made for drawing, and lays out again whenever something could have moved the interface
// after that pass (a sequence at the end of the frame, objects made or shown between frames,
// a new screen size).

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/sched/Sequence.h"
#include "engine/ui/Button.h"

using namespace uitest;

namespace {

// The rectangle itself changes (a move would show through the live world matrix anyway).
eng::Sequence WidenAtEndOfFrame(RectLayout* r, float width) {
    co_await eng::EndOfFrame{};
    r->sizeOffset.x = width;
}

// An 800 x 600 screen drawn every frame as a renderer would (its pass after the behaviours),
// with one button at (100..200, 100..200) anchored to the lower left.
struct DrawnPass {
    DrawnPass() {
        u.world.engine().AddHook(eng::FramePhase::Render, [this] { u.ui.RefreshForDrawing(); });
        u.Screen(800, 600);
        canvas = u.MakeCanvas("Canvas");
        button = Make("Button", {100, 100});
        u.world.Step();
    }
    eng::ui::Button* Make(const std::string& name, Vec2 at) {
        auto* b = u.ImageBox(name, &canvas->transform(), at, {100, 100})
                      ->sceneObject()
                      .Add<eng::ui::Button>();
        b->OnClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> TapAt(Vec2 p) {
        clicks.clear();
        u.Tap(p);
        return clicks;
    }

    UiWorld u;
    eng::ui::Canvas* canvas = nullptr;
    eng::ui::Button* button = nullptr;
    std::vector<std::string> clicks;
};

using Clicks = std::vector<std::string>;

TEST(DrawnPass, AStillInterfaceIsPickedWhereItWasDrawn) {
    DrawnPass t;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.TapAt({150, 150}), Clicks{"Button"});
        EXPECT_EQ(t.TapAt({250, 150}), Clicks{});
    }
}

TEST(DrawnPass, WhatMovesAfterTheDrawingIsPickedWhereItIsNow) {
    struct Case {
        const char* name;
        void (*change)(DrawnPass&);
        Vec2 tap;
        Clicks clicked;
    };
    const Case cases[] = {
        {"widened by a sequence at the end of the frame",
         [](DrawnPass& t) {
             t.u.world.engine().scheduler().Start(
                 nullptr, "move", WidenAtEndOfFrame(&RectLayout::Of(t.button->sceneObject()), 400));
             t.u.world.Step();
         },
         {450, 150},
         {"Button"}},
        {"made between frames",
         [](DrawnPass& t) {
             t.Make("Other", {600, 400});
         },
         {650, 450},
         {"Other"}},
        {"shown between frames",
         [](DrawnPass& t) {
             eng::SceneObject& hidden = t.Make("Hidden", {600, 100})->sceneObject();
             hidden.SetShown(false);
             t.u.world.Step();
             hidden.SetShown(true);
         },
         {650, 150},
         {"Hidden"}},
        {"a new screen size (anchored to the top right)",
         [](DrawnPass& t) {
             RectLayout& r = RectLayout::Of(t.button->sceneObject());
             r.Set({1, 1}, {1, 1}, {0, 0}, {-200, -200}, {100, 100});
             t.u.world.Step();
             t.u.world.SetScreen(1000, 800);
         },
         {850, 650},
         {"Button"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnPass t;
        c.change(t);
        EXPECT_EQ(t.TapAt(c.tap), c.clicked);
    }
}

}  // namespace
