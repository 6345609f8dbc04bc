// The grinding loop's pointer: the mouse or finger, or Space, whichever is down; a Space press
// the interface used does not count.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/input/GrindPointer.h"
#include "support/TestWorld.h"

using eng::Key;

namespace {

// Turns the pointer state of each frame into one short string: P, H and R for pressed, held and
// released, or "-" when none is set. "PH" is thus the first frame of a press.
class Probe : public eng::Behaviour {
  public:
    std::vector<std::string> seen;

  protected:
    void Step() override {
        GrindPointer g = GrindPointer::Read();
        seen.push_back(std::string(g.pressed ? "P" : "") + (g.held ? "H" : "") +
                       (g.released ? "R" : "") + (g.pressed || g.held || g.released ? "" : "-"));
    }
};

TEST(GrindPointer, PointerAndSpaceActAsOneButton) {
    struct Case {
        const char* what;
        std::function<void(test::TestWorld&)> play;  // one input change per frame, or none
        std::vector<std::string> expected;
    };
    // The steps are copied into the returned function, as it runs long after this call has ended.
    // Each step is followed by one frame, so a case logs exactly one entry per step.
    auto frames = [](std::vector<std::function<void(test::TestWorld&)>> steps) {
        return [steps](test::TestWorld& w) {
            for (const auto& s : steps) {
                s(w);
                w.Step();
            }
        };
    };
    auto none = [](test::TestWorld&) {};
    auto press = [](test::TestWorld& w) { w.Press({10, 10}); };
    auto release = [](test::TestWorld& w) { w.Release(); };
    auto spaceDown = [](test::TestWorld& w) { w.KeyDown(Key::Space); };
    auto spaceUp = [](test::TestWorld& w) { w.KeyUp(Key::Space); };
    // The button counts as down while either source is down. In the third case the pointer lifts
    // in frame three, yet the log shows "H" because Space is still held; "R" comes only when Space
    // goes up too.
    const Case cases[] = {
        {"the pointer", frames({press, none, release, none}), {"PH", "H", "R", "-"}},
        {"Space", frames({spaceDown, none, spaceUp, none}), {"PH", "H", "R", "-"}},
        {"Space while the pointer is held: no new press, up when both are",
         frames({press, spaceDown, release, none, spaceUp}),
         {"PH", "H", "H", "H", "R"}},
        {"the pointer while Space is held",
         frames({spaceDown, press, spaceUp, release}),
         {"PH", "H", "H", "R"}},
        {"Space pressed for one frame only",
         frames({[](test::TestWorld& w) { w.Key(Key::Space); }}),
         {"PR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld w;
        auto* probe = w.Create("probe")->Add<Probe>();
        // The probe's idle first frame is run and discarded, so the log starts with the case's own
        // input.
        w.Step();
        probe->seen.clear();
        c.play(w);
        EXPECT_EQ(probe->seen, c.expected);
    }
}

TEST(GrindPointer, PressesTheInterfaceUsedDoNotGrind) {
    test::TestWorld w;
    eng::ui::UiSystem& ui = eng::ui::InstallUiSystem(w.engine());
    w.SetScreen(400, 300);
    eng::SceneObject* canvas = w.Create("Canvas");
    canvas->Add<eng::ui::Canvas>();
    eng::SceneObject* b = w.Create("Button", &canvas->transform());
    // The button covers x 100 to 200 and y 100 to 150, so (150, 125) is its middle and (300, 250)
    // is clear of it.
    eng::ui::RectLayout::Of(*b).Set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {100, 50});
    b->Add<eng::ui::Image>();
    int clicks = 0;
    b->Add<eng::ui::Button>()->OnClick.Add([&] { ++clicks; });
    auto* probe = w.Create("probe")->Add<Probe>();
    w.Step();
    // Tab gives the button the focus, which is what makes the Space press belong to the interface.
    w.Key(Key::Tab);
    w.Step();
    ASSERT_NE(ui.Focused(), nullptr);
    probe->seen.clear();
    w.KeyDown(Key::Space);
    w.Step(3);
    w.KeyUp(Key::Space);
    // Three held frames and two after the release give five entries. All must be "-": a used press
    // stays hidden through its hold and its release, not just in its first frame.
    w.Step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"-", "-", "-", "-", "-"}));

    // Nor does a press with the pointer on the button, held a while and let go.
    probe->seen.clear();
    w.Press({150, 125});
    w.Step(3);
    w.Release();
    w.Step(2);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"-", "-", "-", "-", "-"}));
    // Beside it, the same press grinds.
    probe->seen.clear();
    w.Press({300, 250});
    w.Step();
    w.Release();
    w.Step();
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"PH", "R"}));
}

}  // namespace
