// The rules that make frames of input from a platform's events, fed calls the way a backend
// makes them: clicks, key taps and finger taps within one frame spread over two, finger ids and
// phases, pixels from the bottom-left of a high-DPI drawable, and what is no news.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputFrameBuilder.h"

namespace {

using eng::InputFrameBuilder;
using eng::Key;
using Event = std::function<void(InputFrameBuilder&)>;

// The event makers capture by value because the returned function runs later, inside Build.
// Pointer positions are in window units, counted from the top-left.
Event Move(float x, float y) {
    return [=](InputFrameBuilder& b) { b.PointerMoved(x, y); };
}
Event Down(float x, float y) {
    return [=](InputFrameBuilder& b) { b.PointerDown(x, y); };
}
Event Up(float x, float y) {
    return [=](InputFrameBuilder& b) { b.PointerUp(x, y); };
}
Event Wheel(float notches) {
    return [=](InputFrameBuilder& b) { b.Wheel(notches); };
}
// Finger positions are fractions of the window, again from the top. On the 800 x 600 drawable
// (0.25, 0.5) becomes x 0.25 * 800 = 200 and y 600 - 0.5 * 600 = 300.
Event Touch(int64_t id, float x, float y) {
    return [=](InputFrameBuilder& b) { b.FingerDown(id, x, y); };
}
Event Slide(int64_t id, float x, float y) {
    return [=](InputFrameBuilder& b) { b.FingerMoved(id, x, y); };
}
Event Lift(int64_t id, float x, float y) {
    return [=](InputFrameBuilder& b) { b.FingerUp(id, x, y); };
}
Event KeyDown(Key k) {
    return [=](InputFrameBuilder& b) { b.KeyChange(k, true); };
}
Event KeyUp(Key k) {
    return [=](InputFrameBuilder& b) { b.KeyChange(k, false); };
}

// Rounds to whole pixels, so tiny float errors in the scaling cannot change the text.
std::string Pos(eng::Vec2 p) {
    return "(" + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) + ")";
}

// The expected lines below use these words, not the enumerator names, so both must change
// together.
const char* Phase(eng::TouchPhase p) {
    switch (p) {
        case eng::TouchPhase::Down:
            return "began";
        case eng::TouchPhase::Moved:
            return "moved";
        case eng::TouchPhase::Held:
            return "still";
        case eng::TouchPhase::Up:
            return "ended";
        case eng::TouchPhase::Cancelled:
            return "canceled";
    }
    return "?";
}

// Only the keys used by the cases have a name; a new case with another key needs an entry here, or
// it shows as "other".
const char* Name(Key k) {
    switch (k) {
        case Key::Space:
            return "Space";
        case Key::Escape:
            return "Escape";
        case Key::Tab:
            return "Tab";
        default:
            return "other";
    }
}

// One line per frame: the mouse, then each touch and key.
std::string Describe(const eng::InputFrame& f) {
    // The position is written even when nothing happened, which shows that it carries over between
    // frames. The rest appears only when set, so an expected line also states what must be absent.
    std::string s = "mouse " + Pos(f.mousePosition);
    if (f.mouseLeftPressed) s += " pressed";
    if (f.mouseLeftHeld) s += " held";
    if (f.mouseLeftReleased) s += " released";
    for (const eng::Touch& t : f.touches)
        s +=
            " | touch " + std::to_string(t.fingerId) + " " + Phase(t.phase) + " " + Pos(t.position);
    for (Key k : f.keysPressed)
        s += std::string(" | key-down ") + Name(k);
    for (Key k : f.keysHeld)
        s += std::string(" | held ") + Name(k);
    for (Key k : f.keysReleased)
        s += std::string(" | key-up ") + Name(k);
    // Four characters are enough for one notch sum: to_string gives 0.300000, cut to 0.30.
    if (f.scrollWheel != 0) s += " | wheel " + std::to_string(f.scrollWheel).substr(0, 4);
    return s;
}

// An 800 x 600 drawable in a 400 x 300 window (a high-DPI screen, two pixels per unit).
std::vector<std::string> Build(const std::vector<std::vector<Event>>& frames) {
    // One builder serves all frames of a case, since held buttons, keys, fingers and postponed
    // releases must carry from one frame to the next.
    InputFrameBuilder b;
    // Two pixels per window unit, with y flipped: a pointer at (100, 50) comes out as (200, 600 -
    // 100) = (200, 500).
    b.SetScreen(800, 600, 400, 300);
    std::vector<std::string> out;
    for (const auto& events : frames) {
        // Events go between BeginFrame and EndFrame. An empty event list still makes a frame, and
        // that is where a release held back from the frame before shows up.
        b.BeginFrame();
        for (const Event& e : events)
            e(b);
        const eng::InputFrame& f = b.EndFrame();
        EXPECT_EQ(f.screenWidth, 800);
        EXPECT_EQ(f.screenHeight, 600);
        out.push_back(Describe(f));
    }
    return out;
}

TEST(InputFrameBuilder, MakesFramesOfEvents) {
    struct Case {
        const char* name;
        std::vector<std::vector<Event>> frames;
        std::vector<std::string> want;
    };
    // Each inner list is one frame's events and has one line in want. In the tap case the slide to
    // (1, 1) falls in the frame of the touch, so that frame still says began but at the last
    // position, (800,0). In the numbering case id 900 touches first and gets 0, id 3 gets 1, and
    // 900 coming back gets 2. Touches are compared in the order listed, which there puts number 1
    // ahead of number 0. In the wheel case 1 + 2 notches read as 0.30, a tenth per notch, and the
    // sum is gone in the next frame.
    const Case cases[] = {
        {"a click within one frame is spread over two",
         {{Down(100, 50), Up(100, 50)}, {}, {}},
         {"mouse (200,500) pressed held", "mouse (200,500) released", "mouse (200,500)"}},
        {"press, move and release in their own frames",
         {{Down(10, 20)}, {Move(30, 20)}, {Up(40, 20)}},
         {"mouse (20,560) pressed held", "mouse (60,560) held", "mouse (80,560) released"}},
        {"a release without a press is not a release",
         {{Up(10, 10)}, {Move(0, 300)}},
         {"mouse (20,580)", "mouse (0,0)"}},
        {"a finger touches, moves, rests and lifts",
         {{Touch(77, 0.25f, 0.5f)}, {Slide(77, 0.5f, 0.5f)}, {}, {Lift(77, 0.5f, 0.25f)}, {}},
         {"mouse (0,0) | touch 0 began (200,300)", "mouse (0,0) | touch 0 moved (400,300)",
          "mouse (0,0) | touch 0 still (400,300)", "mouse (0,0) | touch 0 ended (400,450)",
          "mouse (0,0)"}},
        {"a tap within one frame begins, then ends in the next",
         {{Touch(5, 0, 0), Slide(5, 1, 1), Lift(5, 1, 1)}, {}, {}},
         {"mouse (0,0) | touch 0 began (800,0)", "mouse (0,0) | touch 0 ended (800,0)",
          "mouse (0,0)"}},
        {"fingers are numbered in the order they touched, a finger back is a new one, and one "
         "never seen is no news",
         {{Touch(900, 0, 1), Touch(3, 1, 0)},
          {Lift(900, 0, 1), Slide(42, 0, 0), Lift(43, 0, 0)},
          {},
          {Touch(900, 0.5f, 0.5f)}},
         {"mouse (0,0) | touch 1 began (800,600) | touch 0 began (0,0)",
          "mouse (0,0) | touch 1 still (800,600) | touch 0 ended (0,0)",
          "mouse (0,0) | touch 1 still (800,600)",
          "mouse (0,0) | touch 1 still (800,600) | touch 2 began (400,300)"}},
        {"a key goes down once, is held until it comes up, and comes up once",
         {{KeyDown(Key::Space), KeyDown(Key::Space), KeyDown(Key::Tab)},
          {KeyDown(Key::Space)},
          {KeyUp(Key::Space), KeyUp(Key::Escape)},
          {KeyUp(Key::Tab)},
          {KeyUp(Key::Tab)}},
         {"mouse (0,0) | key-down Space | key-down Tab | held Space | held Tab",
          "mouse (0,0) | held Space | held Tab", "mouse (0,0) | held Tab | key-up Space",
          "mouse (0,0) | key-up Tab", "mouse (0,0)"}},
        {"a key down and up within one frame comes up in the next",
         {{KeyDown(Key::Escape), KeyUp(Key::Escape)}, {}, {}},
         {"mouse (0,0) | key-down Escape | held Escape", "mouse (0,0) | key-up Escape",
          "mouse (0,0)"}},
        {"down, up and down again within one frame stays down",
         {{KeyDown(Key::Space), KeyUp(Key::Space), KeyDown(Key::Space)}, {}},
         {"mouse (0,0) | key-down Space | held Space", "mouse (0,0) | held Space"}},
        {"wheel notches add up",
         {{Wheel(1), Wheel(2)}, {}},
         {"mouse (0,0) | wheel 0.30", "mouse (0,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole list, so a missing or extra touch, key or flag in any frame fails the
        // case named in the trace.
        EXPECT_EQ(Build(c.frames), c.want);
    }
}

TEST(InputFrameBuilder, AScreenWithoutAWindowSizeTakesEventsAsPixels) {
    InputFrameBuilder b;
    // With a window size of zero there is no ratio to scale by, so units count as pixels and only
    // the flip remains: y 80 becomes 480 - 80 = 400.
    b.SetScreen(640, 480, 0, 0);
    b.BeginFrame();
    b.PointerMoved(100, 80);
    const eng::InputFrame& f = b.EndFrame();
    EXPECT_EQ(Pos(f.mousePosition), "(100,400)");
    EXPECT_EQ(f.screenWidth, 640);
    EXPECT_EQ(f.screenHeight, 480);
}

}  // namespace
