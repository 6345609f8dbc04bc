/*
 * Drives a simulated pointer or a set of touches over overlapping UI elements and checks which
 * button reports a click. Buttons append their names to a ClickLog, so one comparison shows both
 * who was clicked and in what order. Frames are stepped between press, move and release so that
 * the UI meets them one after another. The Routing tests share one layout, while the canvas order
 * and touch tests build worlds of their own.
 */
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace uitest;
using eng::ui::Button;
using eng::ui::Canvas;
using eng::ui::Image;

namespace {

// Buttons that write their name into a shared click log.
struct ClickLog {
    // Names in click order. A test that cares about later clicks alone clears it first.
    std::vector<std::string> clicks;
    Button* Make(UiWorld& u, const std::string& name, eng::Transform* parent, Vec2 min, Vec2 size) {
        Image* img = u.ImageBox(name, parent, min, size);
        auto* b = img->sceneObject().Add<Button>();
        // The handler keeps a pointer to this log, so the log must stay at its address for as long
        // as its buttons can be clicked. The name is copied, so the caller's string may go away.
        b->OnClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }
};

// 800 x 600 screen, one canvas:
//   A  (100..400, 100..300)           a button
//   B  (300..600, 200..400)           a button drawn over A's top-right corner
//   Hidden (100..200, 100..200)       a shown-then-hidden blocker over A
//   Glass (350..450, 120..180)        an image that lets the pointer through
//   Wall  (120..180, 250..290)        an image that catches the pointer (no widget)
//   Off   (200..260, 110..160)        a button that is not interactable, over A
//   Label inside B (500..580, 300..380) a text that catches the pointer
class Routing : public ::testing::Test {
  protected:
    void SetUp() override {
        u.Screen(800, 600);
        canvas = u.MakeCanvas("Canvas");
        eng::Transform* root = &canvas->transform();
        // Siblings made later are drawn later and are hit first, so the creation order is part of
        // the layout: B has to follow A, and Hidden, Wall and Off have to follow A to lie over it.
        log.Make(u, "A", root, {100, 100}, {300, 200});
        Button* b = log.Make(u, "B", root, {300, 200}, {300, 200});
        u.ImageBox("Hidden", root, {100, 100}, {100, 100})->sceneObject().SetShown(false);
        u.ImageBox("Glass", root, {350, 120}, {100, 60})->catchesPointer = false;
        u.ImageBox("Wall", root, {120, 250}, {60, 40});
        log.Make(u, "Off", root, {200, 110}, {60, 50})->interactable = false;
        // The label's rectangle is placed in B's local space (B's pivot is its lower-left).
        RectLayout& label = u.Box("Label", &b->transform(), {200, 100}, {80, 80});
        label.sceneObject().Add<eng::ui::Text>()->catchesPointer = true;
        u.world.Step();
    }

    UiWorld u;
    Canvas* canvas = nullptr;
    ClickLog log;
};

TEST_F(Routing, PressAndReleaseGoToTheTopmostCatchingElement) {
    struct Case {
        const char* name;
        Vec2 press, release;
        // Must point to a string, never null, because the loop reads its first character.
        const char* clicked;  // empty: nothing
    };
    // Points are screen pixels with y growing upwards. (350, 250) lies in both A and B, so it
    // tests the overlap. (400, 150) lies in Glass and exactly on A's right edge, so it also needs
    // that edge to count as inside. (540, 340) is in the label, whose corner is B's (300, 200)
    // plus (200, 100).
    const Case cases[] = {
        {"only A", {250, 250}, {250, 250}, "A"},
        {"overlap goes to B, drawn later", {350, 250}, {350, 250}, "B"},
        {"hidden blocker does not block", {150, 150}, {150, 150}, "A"},
        {"image that lets the pointer through", {400, 150}, {400, 150}, "A"},
        {"image that catches the pointer blocks A", {150, 270}, {150, 270}, ""},
        {"non-interactable button blocks A", {230, 130}, {230, 130}, ""},
        {"label inside B clicks B", {540, 340}, {540, 340}, "B"},
        {"press on A, release on B", {250, 250}, {550, 350}, ""},
        {"press on B, release on A", {550, 350}, {250, 250}, ""},
        {"press outside, release on A", {700, 50}, {250, 250}, ""},
        {"release on A's other end", {110, 110}, {390, 190}, "A"},
        {"edge counts as inside", {100, 100}, {100, 100}, "A"},
        {"just outside", {99, 150}, {99, 150}, ""},
    };
    // The cases share one world, so each ends with the pointer released and starts with an empty
    // log.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clicks.clear();
        u.world.Press(c.press);
        u.world.Step();
        EXPECT_TRUE(log.clicks.empty()) << "a press alone is no click";
        // The pointer gets a frame at the release point before it is let go, so a press on A that
        // ends on B is a real drag and not a jump within the release frame.
        u.world.Move(c.release);
        u.world.Step();
        u.world.Release();
        u.world.Step();
        std::vector<std::string> want;
        if (*c.clicked) want.push_back(c.clicked);
        EXPECT_EQ(log.clicks, want);
    }
}

// A press is tied to the state of the button throughout: switching it off or hiding it before the
// release cancels the click, even when the pointer has not moved.
TEST_F(Routing, WidgetsChangedDuringThePressGetNoClick) {
    Button* a = u.world.scene().Find("Canvas/A")->Get<Button>();
    u.world.Press({250, 250});
    u.world.Step();
    EXPECT_TRUE(a->IsPressed());
    a->interactable = false;
    u.world.Release();
    u.world.Step();
    EXPECT_TRUE(log.clicks.empty());
    EXPECT_FALSE(a->IsPressed());

    // Makes the button usable again, so that hiding it is the one thing that can cancel the second
    // press.
    a->interactable = true;
    u.world.Press({250, 250});
    u.world.Step();
    // Hidden and shown again with no frame between. At the release the button looks as it did at
    // the press, so the click is lost only if hiding itself drops the press.
    a->sceneObject().SetShown(false);
    a->sceneObject().SetShown(true);
    u.world.Release();
    u.world.Step();
    EXPECT_TRUE(log.clicks.empty()) << "hidden between press and release";

    a->sceneObject().SetShown(false);
    u.Tap({250, 250});
    EXPECT_TRUE(log.clicks.empty()) << "a hidden button never gets the press";
}

TEST_F(Routing, ClickHandlerMayHideItsOwnScreen) {
    Button* b = u.world.scene().Find("Canvas/B")->Get<Button>();
    // Runs after the log's own handler was added, and hides the canvas while the click on one of
    // its buttons is still being handled.
    b->OnClick.Add([&] { canvas->sceneObject().SetShown(false); });
    u.Tap({550, 350});
    EXPECT_EQ(log.clicks, std::vector<std::string>{"B"});
    u.world.Step();
    EXPECT_TRUE(u.ui.DrawList().empty()) << "a hidden canvas draws nothing";
    // The same point finds no button now, so the log stays at one entry.
    u.Tap({550, 350});
    EXPECT_EQ(log.clicks.size(), 1u);
}

// Canvas sort order comes first, hierarchy order second.
TEST(CanvasOrder, SortOrderThenHierarchy) {
    UiWorld u;
    u.Screen(800, 600);
    ClickLog log;
    Canvas* top = u.MakeCanvas("Top", 5);
    Canvas* first = u.MakeCanvas("First", 0);
    Canvas* second = u.MakeCanvas("Second", 0);
    // InTop covers 0..200, InFirst 0..400 and InSecond 100..500 on both axes. Top is created
    // first, so it can win only through its sort order of 5.
    log.Make(u, "InTop", &top->transform(), {0, 0}, {200, 200});
    log.Make(u, "InFirst", &first->transform(), {0, 0}, {400, 400});
    log.Make(u, "InSecond", &second->transform(), {100, 100}, {400, 400});
    u.world.Step();

    // (50, 50) is in InTop and InFirst, (150, 150) in all three, (300, 300) in InFirst and
    // InSecond, and (50, 350) in InFirst alone. First and Second tie at order 0, so the later one
    // wins at (300, 300).
    u.Tap({50, 50});
    u.Tap({150, 150});
    u.Tap({300, 300});
    u.Tap({50, 350});
    EXPECT_EQ(log.clicks, (std::vector<std::string>{"InTop", "InTop", "InSecond", "InFirst"}));

    ASSERT_EQ(u.ui.DrawList().size(), 3u);
    EXPECT_EQ(u.ui.DrawList().back()->sceneObject().name, "InTop");
    // Handles, so a visual destroyed since the last refresh reads as gone.
    u.world.scene().Destroy(u.world.scene().Find("Top/InTop"));
    // Applies the destroy without stepping a frame, so the draw list still has its three entries
    // and the last one is an empty handle.
    u.world.scene().ApplyDestroys();
    ASSERT_EQ(u.ui.DrawList().size(), 3u);
    EXPECT_FALSE(u.ui.DrawList().back());
    // The hit test has to pass over the empty handle and find the next visual below it.
    EXPECT_EQ(u.ui.VisualAt({50, 50})->sceneObject().name, "InFirst");
    log.Make(u, "InTop", &top->transform(), {0, 0}, {200, 200});
    u.world.Step();

    // Moves Top beneath both others. The new order counts from the next tap, with no extra frame
    // stepped in between.
    top->sortOrder = -1;
    log.clicks.clear();
    u.Tap({150, 150});
    EXPECT_EQ(log.clicks, std::vector<std::string>{"InSecond"});

    // A hidden or disabled canvas is out of the way.
    second->SetEnabled(false);
    log.clicks.clear();
    // First at order 0 now beats Top at -1.
    u.Tap({150, 150});
    EXPECT_EQ(log.clicks, std::vector<std::string>{"InFirst"});
}

TEST(CanvasOrder, NestedCanvasCanSortOnItsOwn) {
    UiWorld u;
    u.Screen(800, 600);
    ClickLog log;
    Canvas* back = u.MakeCanvas("Back", 0);
    Canvas* front = u.MakeCanvas("Front", 1);
    // A popup nested in the back canvas, lifted above the front one.
    RectLayout& popup =
        u.Element("Popup", &back->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // Without overrideSorting the nested canvas sorts with Back at 0, so Front at 1 covers the
    // popup.
    auto* nested = popup.sceneObject().Add<Canvas>();
    log.Make(u, "InPopup", &popup.transform(), {0, 0}, {100, 100});
    log.Make(u, "InFront", &front->transform(), {0, 0}, {100, 100});
    u.world.Step();
    u.Tap({50, 50});
    EXPECT_EQ(log.clicks, std::vector<std::string>{"InFront"});
    // Both fields are needed: the order of 2 lifts the popup above Front's 1 only because the
    // override is on.
    nested->overrideSorting = true;
    nested->sortOrder = 2;
    u.Tap({50, 50});
    EXPECT_EQ(log.clicks, (std::vector<std::string>{"InFront", "InPopup"}));
}

// Each touch is its own pointer.
TEST(TouchRouting, FingersClickTheirOwnButtons) {
    UiWorld u(eng::EngineConfig{eng::PlatformKind::Android});
    u.Screen(800, 600);
    ClickLog log;
    Canvas* c = u.MakeCanvas("Canvas");
    log.Make(u, "Left", &c->transform(), {0, 0}, {200, 200});
    log.Make(u, "Right", &c->transform(), {400, 0}, {200, 200});
    u.world.Step();

    // Sets the touches of the coming frame and steps it. A finger left out of the list is missing
    // from that frame.
    auto touch = [&](std::vector<eng::Touch> t) {
        u.world.NextTouches() = std::move(t);
        u.world.Step();
    };
    using P = eng::TouchPhase;
    // Finger 3 lands on Left and finger 7 on Right. Finger 3 then drifts 10 px, still inside Left,
    // and lifts while 7 is held, so one click is expected.
    touch({{3, {50, 50}, P::Down}, {7, {450, 50}, P::Down}});
    touch({{3, {60, 50}, P::Moved}, {7, {450, 50}, P::Held}});
    touch({{3, {60, 50}, P::Up}, {7, {450, 50}, P::Held}});
    EXPECT_EQ(log.clicks, std::vector<std::string>{"Left"});
    touch({{7, {450, 50}, P::Cancelled}});
    EXPECT_EQ(log.clicks, std::vector<std::string>{"Left"}) << "a cancelled touch is no click";

    touch({{1, {450, 50}, P::Down}});
    touch({});  // the platform lost the finger
    // The finger was absent for a frame, which ended its press, so a late Up with the same id must
    // not click Right.
    touch({{1, {450, 50}, P::Up}});
    EXPECT_EQ(log.clicks, std::vector<std::string>{"Left"});

    // Also shows that neither the cancelled nor the lost touch left Right stuck.
    u.Tap({450, 50});  // the test world's pointer is a touch on a phone
    EXPECT_EQ(log.clicks, (std::vector<std::string>{"Left", "Right"}));
}

}  // namespace
