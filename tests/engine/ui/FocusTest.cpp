// Keyboard focus: Tab and Shift+Tab through the shown, interactable, reachable widgets in
// drawing order; Enter and Space click the focused one; the pointer ends the focus.

#include <functional>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace uitest;
using eng::Key;
using eng::ui::Button;
using eng::ui::Control;

namespace {

// 800 x 600, one canvas, in drawing order:
//   First  (100..200, 100..150)  button
//   Off    (250..350, 100..150)  button, not interactable
//   Second (400..500, 100..150)  button
//   Check  (550..650, 100..150)  toggle
//   Speed  (100..700, 300..330)  slider (moved by keys of its own, not focused)
//   Last   (100..200, 400..450)  button
class Focus : public ::testing::Test {
  protected:
    // The order of creation is the drawing order, and so the order Tab should follow. Off and
    // Speed stand between focusable widgets, so a walk that failed to skip them would show in the
    // names.
    void SetUp() override {
        u.Screen(800, 600);
        root = &u.MakeCanvas("Canvas")->transform();
        first = MakeButton("First", {100, 100});
        MakeButton("Off", {250, 100})->interactable = false;
        second = MakeButton("Second", {400, 100});
        check =
            u.ImageBox("Check", root, {550, 100}, {100, 50})->sceneObject().Add<eng::ui::Toggle>();
        u.ImageBox("Speed", root, {100, 300}, {600, 30})->sceneObject().Add<eng::ui::Slider>();
        last = MakeButton("Last", {100, 400});
        u.world.Step();
    }

    // Makes a 100 x 50 button with its lower left corner at min. The handler keeps its own copy of
    // the name, since it runs long after this call has returned.
    Button* MakeButton(const std::string& name, Vec2 min) {
        auto* b = u.ImageBox(name, root, min, {100, 50})->sceneObject().Add<Button>();
        b->OnClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }

    // Gives an empty string when nothing has the focus, so a test can compare names without
    // checking for null.
    std::string FocusedName() const {
        Control* f = u.ui.Focused();
        return f ? f->sceneObject().name : "";
    }

    // Presses one key and runs one frame, so two calls are never in the same frame.
    void Key(Key k) {
        u.world.Key(k);
        u.world.Step();
    }

    UiWorld u;
    eng::Transform* root = nullptr;
    Button *first = nullptr, *second = nullptr, *last = nullptr;
    eng::ui::Toggle* check = nullptr;
    // Names of the clicked buttons, in the order of the clicks; the toggle and the slider add
    // nothing here.
    std::vector<std::string> clicks;
};

TEST_F(Focus, TabWalksTheOrderBothWaysAndWraps) {
    EXPECT_EQ(FocusedName(), "") << "nothing has the focus before Tab";
    std::vector<std::string> forward;
    // Four widgets can take the focus, so the fifth Tab has to wrap round to First.
    for (int i = 0; i < 5; ++i) {
        Key(Key::Tab);
        EXPECT_TRUE(u.ui.TookKey(Key::Tab));
        forward.push_back(FocusedName());
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"First", "Second", "Check", "Last", "First"}));

    // Shift is held down and not released, so it applies to each Tab that follows. The focus is on
    // First here, which makes the first step back wrap to Last.
    u.world.KeyDown(Key::Shift);
    u.world.Step();
    std::vector<std::string> backward;
    for (int i = 0; i < 3; ++i) {
        Key(Key::Tab);
        backward.push_back(FocusedName());
    }
    EXPECT_EQ(backward, (std::vector<std::string>{"Last", "Check", "Second"}));
}

TEST_F(Focus, ShiftTabFromNothingStartsAtTheEnd) {
    u.world.KeyDown(Key::Shift);
    u.world.Step();
    Key(Key::Tab);
    EXPECT_EQ(FocusedName(), "Last");
}

TEST_F(Focus, EnterAndSpaceClickTheFocusedWidgetOnly) {
    Key(Key::Enter);
    EXPECT_TRUE(clicks.empty()) << "Enter without a focus clicks nothing";
    EXPECT_FALSE(u.ui.TookKey(Key::Enter)) << "and leaves the key to the screen";

    // Two Tabs bring the focus to Second; Enter and Space then click it once each, which gives its
    // name twice.
    Key(Key::Tab);
    Key(Key::Tab);
    Key(Key::Enter);
    EXPECT_TRUE(u.ui.TookKey(Key::Enter));
    Key(Key::Space);
    EXPECT_TRUE(u.ui.TookKey(Key::Space));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Second", "Second"}));

    Key(Key::Tab);  // the toggle
    EXPECT_FALSE(check->IsOn());
    Key(Key::Space);
    EXPECT_TRUE(check->IsOn());

    // Both keys in one frame are one click.
    Key(Key::Tab);
    // These go straight to the world, because the fixture's Key() would run a frame after each
    // one.
    u.world.Key(Key::Enter);
    u.world.Key(Key::Space);
    u.world.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Second", "Second", "Last"}));
}

// The cases share one scene, so each must be undone before the next. Each checks that the focus is
// gone and that Enter no longer clicks the widget that had it.
TEST_F(Focus, LeavesWidgetsThatDropOutOfTheOrder) {
    struct Case {
        const char* name;
        std::function<void()> drop;
    };
    const Case cases[] = {
        {"hidden", [&] { second->sceneObject().SetShown(false); }},
        {"not interactable", [&] { second->interactable = false; }},
        {"disabled", [&] { second->SetEnabled(false); }},
        {"covered by a dialog's backdrop",
         [&] {
             // Made last under the root, so it is drawn over the buttons and puts them out of
             // reach.
             u.ImageBox("Backdrop", root, {0, 0}, {800, 600});
         }},
        {"a pointer press elsewhere",
         [&] {
             // No widget lies at (10, 10). The pointer stays down until the Release() in the
             // clean-up.
             u.world.Press({10, 10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u.ui.SetFocus(second);
        // Without this check a focus that was never given would look like one that was correctly
        // dropped.
        ASSERT_EQ(FocusedName(), "Second");
        c.drop();
        u.world.Step();
        EXPECT_EQ(FocusedName(), "");
        Key(Key::Enter);
        EXPECT_TRUE(clicks.empty());
        // Put the scene back for the next case.
        u.world.Release();
        u.world.Step();
        second->sceneObject().SetShown(true);
        second->interactable = true;
        second->SetEnabled(true);
        // Only the backdrop case makes this object; after the others the lookup finds nothing to
        // destroy.
        if (eng::SceneObject* b = u.world.scene().Find("Canvas/Backdrop"))
            u.world.scene().Destroy(b);
        u.world.Step();
    }
}

// The dialog is a plain image that fills the screen. Its buttons are its children and drawn above
// it, so they stay reachable while the widgets beneath do not, and SetFocus() refuses one of
// those.
TEST_F(Focus, ADialogOverTheScreenTakesTheOrderToItself) {
    eng::Transform* dialog = &u.ImageBox("Dialog", root, {0, 0}, {800, 600})->transform();
    auto* yes = u.ImageBox("Yes", dialog, {200, 250}, {100, 50})->sceneObject().Add<Button>();
    auto* no = u.ImageBox("No", dialog, {500, 250}, {100, 50})->sceneObject().Add<Button>();
    u.world.Step();
    std::vector<Control*> order;
    u.ui.FocusOrder(order);
    EXPECT_EQ(order, (std::vector<Control*>{yes, no}));
    u.ui.SetFocus(first);
    EXPECT_EQ(u.ui.Focused(), nullptr) << "the screen under the dialog is out of reach";
}

TEST_F(Focus, RingSurroundsTheFocusedWidget) {
    Rect ring;
    EXPECT_FALSE(u.ui.FocusRing(ring));
    u.ui.SetFocus(second);
    ASSERT_TRUE(u.ui.FocusRing(ring));
    const float m = eng::ui::UiSystem::kFocusRingMargin;
    // The ring is the button's rectangle grown by the margin on each side, so the corner moves out
    // by m while the width and height grow by 2 * m.
    EXPECT_TRUE(RectNear(ring, Rect{400 - m, 100 - m, 100 + 2 * m, 50 + 2 * m}));
}

}  // namespace
