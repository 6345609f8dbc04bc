// The widget factories: placement by anchors, widgets that work when tapped, a dialog that
// keeps the pointer from what lies under it, and parts asked of objects that lack them.

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Build.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace uitest;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
using eng::ui::Element;

namespace {

// An 800 x 600 screen with one canvas, built in a scope like a scene.
struct Built : ::testing::Test {
    UiWorld u;
    // Starts as a null handle; Build() fills it before it runs the test's lambda, so the lambda
    // can use it as a parent.
    Element canvas{nullptr};

    // The screen size is set before anything is built, since the rectangles and tap points below
    // are worked out for 800 x 600 with the origin at the lower left.
    void SetUp() override { u.world.SetScreen(800, 600); }
    template <class F>
    void Build(F&& f) {
        // The scope is open before the canvas is made and closes only after f() returns, so
        // whatever the lambda makes is built inside it. The tests step the world after Build() has
        // returned.
        eng::BuildScope scope(u.world.scene());
        canvas = make::Canvas(u.world.scene(), "Canvas");
        f();
    }
};

TEST_F(Built, AnchorsPlaceElementsOnTheScreen) {
    struct Case {
        const char* name;
        Rect want;
    };
    Build([&] {
        // A named anchor sets the pivot as well: the image's own top right corner lands at (800 -
        // 10, 600 - 20), so its lower left is (790 - 100, 580 - 50) = (690, 530).
        make::Image(canvas, "TopRight").Anchor(anchor::TopRight).Pos({-10, -20}).Size({100, 50});
        make::Image(canvas, "Bottom").Anchor(anchor::Bottom).Pos({0, 30}).Size({200, 40});
        // The two pairs are offsets from the lower left and upper right corners: 20..780 across
        // and 10..590 up, which is 760 x 580.
        make::Panel(canvas, "Margin").Stretch({20, 10}, {-20, -10});
        // No anchor is given, so this one checks the default, the middle of the parent: 400 - 150
        // = 250 and 300 - 40 = 260.
        make::Label(canvas, "Centre", "Hi").Size({300, 80});
        // Anchors apart: a bar across the top, 60 high, pivot at its top.
        make::Image(canvas, "Bar").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 60});
    });
    u.world.Step();
    const Case cases[] = {
        {"Canvas/TopRight", {690, 530, 100, 50}}, {"Canvas/Bottom", {300, 30, 200, 40}},
        {"Canvas/Margin", {20, 10, 760, 580}},    {"Canvas/Centre", {250, 260, 300, 80}},
        {"Canvas/Bar", {0, 540, 800, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SceneObject* go = u.world.scene().Find(c.name);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(RectNear(RectLayout::Of(*go).ScreenRect(), c.want));
    }
}

TEST_F(Built, WidgetsWorkWhenTapped) {
    std::vector<std::string> heard;
    Element a{nullptr}, b{nullptr}, slider{nullptr};
    Build([&] {
        make::Button(canvas, "Play", "Play")
            .Anchor(anchor::BottomLeft)
            .Pos({0, 0})
            .Size({200, 100})
            .OnClick([&] { heard.push_back("play"); });
        // The group is stretched over the whole canvas and made after the button, so the tap on
        // Play below also shows that the group lets the pointer through. It is passed twice to
        // each toggle, as the parent and as the group that keeps one of them on.
        Element group = make::ToggleGroup(canvas, "Speeds").Stretch();
        a = make::Toggle(group, "Slow", "Slow", group, true).Anchor(anchor::TopLeft);
        b = make::Toggle(group, "Fast", "Fast", group).Anchor(anchor::TopLeft).Pos({0, -100});
        slider = make::Slider(canvas, "Rpm", 0, 4, 1, true).Anchor(anchor::Center).Size({430, 40});
    });
    // The step lays the widgets out; the taps and screen rectangles below depend on it.
    u.world.Step();
    EXPECT_EQ(u.world.scene().Find("Canvas/Play/Label")->Get<eng::ui::Text>()->text, "Play");
    auto* slow = a.Get<eng::ui::Toggle>();
    auto* fast = b.Get<eng::ui::Toggle>();
    EXPECT_TRUE(slow->IsOn());
    EXPECT_FALSE(fast->IsOn());

    u.Tap({100, 50});
    EXPECT_EQ(heard, std::vector<std::string>{"play"});

    // Tapping the other toggle's label turns it on and the first one off.
    u.Tap(RectLayout::Of(*b.Child("Label").object()).ScreenCenter());
    EXPECT_TRUE(fast->IsOn());
    EXPECT_FALSE(slow->IsOn());
    // The checkmark's object stays in place and only its Image is switched on or off, so the test
    // asks for IsEnabled().
    EXPECT_TRUE(b.Child("Background/Checkmark")->Get<eng::ui::Image>()->IsEnabled());
    EXPECT_FALSE(a.Child("Background/Checkmark")->Get<eng::ui::Image>()->IsEnabled());

    // The handle sits at the value's place; tapping the track at 3 moves it there.
    auto* s = slider.Get<eng::ui::Slider>();
    EXPECT_EQ(s->Value(), 1);
    eng::Vec2 at1 = RectLayout::Of(*slider.Child("Track/Handle").object()).ScreenCenter();
    EXPECT_NEAR(at1.x, s->ScreenPointForValue(1).x, 0.01f);
    u.Tap(s->ScreenPointForValue(3));
    EXPECT_EQ(s->Value(), 3);
}

TEST_F(Built, ADialogCatchesThePointerWhileShown) {
    int clicks = 0;
    Element dialog{nullptr};
    Build([&] {
        // This button fills the screen, so a tap that the dialog fails to catch raises the count
        // wherever it lands.
        make::Button(canvas, "Behind", "Behind").Size({800, 600}).OnClick([&] { ++clicks; });
        dialog = make::Dialog(canvas, "Quit", {400, 200});
        // Ok hangs under the dialog's Frame child and, with no anchor, sits in its middle, where
        // the tap at (400, 300) finds it. Its handler hides the whole dialog, dimmer included.
        make::Button(dialog.Child("Frame"), "Ok", "Ok").Size({100, 50}).OnClick([&] {
            dialog->SetShown(false);
        });
    });
    u.world.Step();
    u.Tap({50, 50});    // on the dimmer, outside the frame
    u.Tap({400, 300});  // on the frame's button
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(dialog->IsShown());
    // The same point as the first tap now reaches the button behind, because a hidden dialog
    // catches nothing.
    u.Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Built, PartsAnObjectLacksAreALogLine) {
    // The capture starts before Build(), as the messages are logged while the widgets are being
    // made.
    eng::LogCapture log;
    Build([&] {
        // Each setter that finds no part to work on logs one line and still returns the element,
        // so the chain runs to its end.
        make::Panel(canvas, "Plain").Color(eng::Rgba::Black()).OnClick([] {}).Text("x");
        make::Image(canvas, "Flag", std::string_view("NoSuchFlag"));
        // A missing child gives an empty element, and a button asked for under it is empty too.
        // OnClick() on that adds no line of its own, and the result tests false.
        EXPECT_FALSE(make::Button(canvas.Child("Nope"), "Ok", "Ok").OnClick([] {}));
    });
    // The whole list is compared, so an extra, missing or reordered message fails the test.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Element::Color(): 'Canvas/Plain' has no visual",
                               "Element::OnClick(): 'Canvas/Plain' has no button",
                               "Element::Text(): 'Canvas/Plain' has no label",
                               "Element::Sprite(): no sprite 'NoSuchFlag'; using a placeholder",
                               "Element::Child(): 'Canvas' has no child 'Nope'",
                               "make::Button(): 'Ok' has no parent (a missing object); not made",
                           }));
    auto* flag = u.world.scene().Find("Canvas/Flag")->Get<eng::ui::Image>();
    EXPECT_EQ(flag->sprite, eng::AssetRegistry::Current().PlaceholderSprite());
}

}  // namespace
