// SDL event translation, fed hand-made events (no window): press/release spreading, finger
// phases, coordinates, and the events that are ignored.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlInput.h"

namespace {

using eng::sdl::InputTranslator;

// The union is zeroed first, so fields a test does not set are 0. Passing SDL_TOUCH_MOUSEID as
// which marks a mouse event that SDL made from a touch.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}
SDL_Event Down(int x, int y) {
    return Button(SDL_MOUSEBUTTONDOWN, x, y);
}
SDL_Event Up(int x, int y) {
    return Button(SDL_MOUSEBUTTONUP, x, y);
}
SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, y downward, unlike the mouse,
// which comes in window units.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A nonzero repeat marks the key-down events the system sends while a key stays down; they must
// not count as new presses.
SDL_Event Key(SDL_Keycode sym, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event KeyUp(SDL_Keycode sym) {
    return Key(sym, 0, SDL_KEYUP);
}
SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    return e;
}

// Rounds to whole pixels so that small float errors from scaling do not break the text comparison.
std::string Pos(eng::Vec2 p) {
    return "(" + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)) + ")";
}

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

// One line per frame: the mouse, then each touch and key.
std::string Describe(const eng::InputFrame& f) {
    std::string s = "mouse " + Pos(f.mousePosition);
    if (f.mouseLeftPressed) s += " pressed";
    if (f.mouseLeftHeld) s += " held";
    if (f.mouseLeftReleased) s += " released";
    for (const eng::Touch& t : f.touches)
        s +=
            " | touch " + std::to_string(t.fingerId) + " " + Phase(t.phase) + " " + Pos(t.position);
    // Keys are written as their enum numbers, so the expected strings depend on the order of
    // eng::Key: Escape is 0, Space 2 and Tab 4. Reordering the enum means changing those strings.
    for (eng::Key k : f.keysPressed)
        s += " | key-down " + std::to_string(static_cast<int>(k));
    for (eng::Key k : f.keysHeld)
        s += " | held " + std::to_string(static_cast<int>(k));
    for (eng::Key k : f.keysReleased)
        s += " | key-up " + std::to_string(static_cast<int>(k));
    // std::to_string writes six decimals; the first four characters of 0.300000 are 0.30.
    if (f.scrollWheel != 0) s += " | wheel " + std::to_string(f.scrollWheel).substr(0, 4);
    return s;
}

// An 800 x 600 drawable in a 400 x 300 window (a high-DPI screen, two pixels per unit).
std::vector<std::string> Translate(const std::vector<std::vector<SDL_Event>>& frames) {
    // One translator serves all the frames of a case, because held buttons, live touches and
    // releases put off to the next frame must carry over.
    InputTranslator t;
    // Mouse positions are doubled and y is flipped to count from the bottom: (100,50) in the
    // window becomes x 200 and y 600 - 100 = 500.
    t.SetScreen(800, 600, 400, 300);
    std::vector<std::string> out;
    for (const auto& events : frames) {
        // Each frame is BeginFrame, then its events, then EndFrame. The result is turned into text
        // before the next BeginFrame, so nothing here relies on it lasting longer.
        t.BeginFrame();
        // Feed also returns true for events it ignores; false is kept for quitting.
        for (const SDL_Event& e : events)
            EXPECT_TRUE(t.Feed(e));
        const eng::InputFrame& f = t.EndFrame();
        EXPECT_EQ(f.screenWidth, 800);
        EXPECT_EQ(f.screenHeight, 600);
        out.push_back(Describe(f));
    }
    return out;
}

TEST(SdlInput, TranslatesFramesOfEvents) {
    struct Case {
        const char* name;
        // An empty inner list is a frame without events. It shows what continues by itself, such
        // as a resting finger, and what was put off from the frame before.
        std::vector<std::vector<SDL_Event>> frames;
        // One line per frame. The vectors are compared whole, so a missing or extra frame fails
        // too.
        std::vector<std::string> want;
    };
    // A finger at (0.25, 0.5) lands at x 0.25 * 800 = 200 and y 600 - 0.5 * 600 = 300. In the tap
    // case the touch begins at (800,0), where the finger had moved by the end of the frame, not
    // where it came down. Finger 900 touches first and becomes touch 0, finger 3 becomes touch 1
    // yet is listed first, and motion of the unknown finger 42 is dropped. SDLK_a has no engine
    // key, so neither its press nor its release appears. Three wheel notches at 0.1 each give
    // 0.30.
    const Case cases[] = {
        {"click within one frame is spread over two",
         {{Down(100, 50), Up(100, 50)}, {}, {}},
         {"mouse (200,500) pressed held", "mouse (200,500) released", "mouse (200,500)"}},
        {"press and release in their own frames",
         {{Down(10, 20)}, {Motion(30, 20)}, {Up(40, 20)}},
         {"mouse (20,560) pressed held", "mouse (60,560) held", "mouse (80,560) released"}},
        {"a release without a press is not a release", {{Up(10, 10)}}, {"mouse (20,580)"}},
        {"mouse events made from touches and other buttons are ignored",
         {{Motion(5, 5, SDL_TOUCH_MOUSEID),
           Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
           Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)}},
         {"mouse (0,0)"}},
        {"a finger touches, moves, rests and lifts",
         {{Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f)},
          {Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f)},
          {},
          {Finger(SDL_FINGERUP, 77, 0.5f, 0.25f)},
          {}},
         {"mouse (0,0) | touch 0 began (200,300)", "mouse (0,0) | touch 0 moved (400,300)",
          "mouse (0,0) | touch 0 still (400,300)", "mouse (0,0) | touch 0 ended (400,450)",
          "mouse (0,0)"}},
        {"a tap within one frame begins, then ends in the next",
         {{Finger(SDL_FINGERDOWN, 5, 0, 0), Finger(SDL_FINGERMOTION, 5, 1, 1),
           Finger(SDL_FINGERUP, 5, 1, 1)},
          {},
          {}},
         {"mouse (0,0) | touch 0 began (800,0)", "mouse (0,0) | touch 0 ended (800,0)",
          "mouse (0,0)"}},
        {"fingers are numbered in the order they touched",
         {{Finger(SDL_FINGERDOWN, 900, 0, 1), Finger(SDL_FINGERDOWN, 3, 1, 0)},
          {Finger(SDL_FINGERUP, 900, 0, 1), Finger(SDL_FINGERMOTION, 42, 0, 0)}},
         {"mouse (0,0) | touch 1 began (800,600) | touch 0 began (0,0)",
          "mouse (0,0) | touch 1 still (800,600) | touch 0 ended (0,0)"}},
        {"keys the engine knows, once per press, held until they come up",
         {{Key(SDLK_SPACE), Key(SDLK_SPACE, 1), Key(SDLK_a), Key(SDLK_TAB)},
          {Key(SDLK_SPACE, 1)},
          {KeyUp(SDLK_SPACE), KeyUp(SDLK_a)},
          {KeyUp(SDLK_TAB)},
          {KeyUp(SDLK_TAB)}},
         {"mouse (0,0) | key-down 2 | key-down 4 | held 2 | held 4",
          "mouse (0,0) | held 2 | held 4", "mouse (0,0) | held 4 | key-up 2",
          "mouse (0,0) | key-up 4", "mouse (0,0)"}},
        {"a key down and up within one frame comes up in the next",
         {{Key(SDLK_AC_BACK), KeyUp(SDLK_AC_BACK)}, {}, {}},
         {"mouse (0,0) | key-down 0 | held 0", "mouse (0,0) | key-up 0", "mouse (0,0)"}},
        {"wheel notches add up",
         {{Wheel(1), Wheel(2)}, {}},
         {"mouse (0,0) | wheel 0.30", "mouse (0,0)"}},
    };
    // Translate makes a new translator for each case, so touch numbers start from 0 again and no
    // held key leaks into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Translate(c.frames), c.want);
    }
}

// A false from Feed is the only sign of quitting, so the ordinary press before it must return
// true.
TEST(SdlInput, QuitIsReported) {
    InputTranslator t;
    t.BeginFrame();
    EXPECT_TRUE(t.Feed(Down(1, 1)));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(t.Feed(quit));
}

TEST(SdlInput, MapsEveryKeyTheEngineHas) {
    struct Case {
        SDL_Keycode sdl;
        eng::Key key;
    };
    // Several SDL keys may share one engine key: both Shifts, Return with the keypad's Enter, and
    // Escape with Android's back button. These 13 rows cover 10 engine keys.
    const Case cases[] = {
        {SDLK_ESCAPE, eng::Key::Escape},
        {SDLK_AC_BACK, eng::Key::Escape},
        {SDLK_RETURN, eng::Key::Enter},
        {SDLK_SPACE, eng::Key::Space},
        {SDLK_BACKSPACE, eng::Key::Backspace},
        {SDLK_TAB, eng::Key::Tab},
        {SDLK_LEFT, eng::Key::Left},
        {SDLK_RIGHT, eng::Key::Right},
        {SDLK_UP, eng::Key::Up},
        {SDLK_DOWN, eng::Key::Down},
        {SDLK_KP_ENTER, eng::Key::Enter},
        {SDLK_LSHIFT, eng::Key::Shift},
        {SDLK_RSHIFT, eng::Key::Shift},
    };
    // Sized by Key::Count, so a key added to the enum without a row above leaves its flag false
    // and fails the loop below.
    std::vector<bool> seen(static_cast<size_t>(eng::Key::Count), false);
    for (const Case& c : cases) {
        eng::Key k = eng::Key::Count;
        EXPECT_TRUE(InputTranslator::MapKey(c.sdl, k)) << c.sdl;
        EXPECT_EQ(k, c.key) << c.sdl;
        seen[static_cast<size_t>(k)] = true;
    }
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i]) << "key " << i << " has no SDL key";
    eng::Key k;
    EXPECT_FALSE(InputTranslator::MapKey(SDLK_a, k));
}

}  // namespace
