#pragma once
// The per-engine UI step: once per frame, before the behaviours' per-frame steps (a Poll hook),
// it lays every canvas out for the screen, lists the visuals in drawing order and routes the
// pointer and touches to the widgets.
//
// Drawing order: canvases by sort order, then hierarchy order; within a canvas, hierarchy order
// (children over their parents, later siblings over earlier ones). A press goes to the topmost
// visual under the pointer that catches it; the widget that gets it is the nearest enabled
// Control on that visual's object or above. Visuals under it get nothing, even when the
// topmost one belongs to no widget or to one that is not interactable. A click is a press and
// a release on the same widget. Each touch is its own pointer; without touches the mouse is.
//
// Keyboard focus: the focus order is the focusable widgets in drawing order that are shown,
// interactable and reachable by the pointer at their centre (a dialog's backdrop covers the
// screen under it). Tab moves the focus to the next one, Shift+Tab to the previous one, both
// wrapping; Enter or Space clicks the focused widget. Nothing has the focus until Tab is
// pressed; a pointer press ends it, and it leaves a widget that drops out of the order.
//
// While a trace is open, the end of each frame traces every shown label whose text differs
// from what it last reported: {"kind":"label","path":...,"text":...} (the text as shown, without
// markup), so a script's checks see what the player reads.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Visual.h"

namespace eng {
class Engine;
}

namespace eng::ui {

class UiSystem;
UiSystem& InstallUiSystem(Engine& engine);

class UiSystem {
  public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system installed on `engine` / on the current engine, or null.
    static UiSystem* Of(const Engine& engine);
    static UiSystem* Current();

    // The screen the canvases lay out for; each frame takes it from the input.
    Vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(int width, int height);

    // Lays the canvases out and lists their visuals in drawing order.
    void Refresh();
    // The renderer's Refresh, after the frame's behaviours. The next frame's step routes the
    // pointer over this same pass unless something could have changed the interface since
    // (a sequence resumed, an object made, moved in the hierarchy or removed, a new screen
    // size, a frame skipped), so a drawn frame lays the interface out once.
    void RefreshForDrawing();
    // Shown and enabled visuals of the last Refresh, back to front (as handles: the list
    // outlives the frame's destroys until the next Refresh).
    const std::vector<Ref<Visual>>& DrawList() const { return drawList_; }
    // Each listed visual's rectangle in its own local space, as laid out by that Refresh:
    // worked out once a frame for drawing and picking alike (with the object's world matrix).
    const std::vector<Rect>& DrawRects() const { return drawRects_; }
    // Topmost visual that catches the pointer at `screen`, and the widget it belongs to.
    Visual* VisualAt(Vec2 screen) const;
    Control* WidgetAt(Vec2 screen) const;
    static Control* WidgetOf(const Visual& g);

    // The frame step: Refresh (unless the last drawing's pass still holds), then the pointer
    // and touches of this frame.
    void Step();
    // Pointers pressing `w` let go of it without a release or click.
    void DropPresses(const Control& w);

    Control* Focused() const { return focused_.Get(); }
    // Focuses `w` when it is in the focus order; null clears the focus.
    void SetFocus(Control* w);
    void MoveFocus(bool backwards);
    // The focus order of the last Refresh.
    void FocusOrder(std::vector<Control*>& out) const;
    // Whether the UI used the key (Tab moved the focus, Enter or Space clicked): true from
    // the frame it went down to the frame it comes up, so that a screen's own key bindings
    // leave the whole press alone.
    bool TookKey(Key key) const;
    // Whether pointer `id` (kMousePointer or a finger) went down on a widget: true from its
    // press to the frame of its release, so that what reads the raw pointer (a hold-to-act
    // control under the interface) leaves a button's press alone.
    bool TookPointer(int id) const;
    // The ring drawn around the focused widget, in screen pixels; false without a focus.
    bool FocusRing(Rect& out) const;
    static constexpr float kFocusRingMargin = 4;
    static constexpr float kFocusRingWidth = 3;

  private:
    friend UiSystem& InstallUiSystem(Engine& engine);
    struct Pointer {
        int id = 0;
        Ref<Control> pressed;
        Vec2 pressPosition;
        Vec2 position;
    };
    struct Order {
        Canvas* canvas = nullptr;
        std::vector<int> path;  // sibling indices from the scene root
    };

    // What the last drawing's pass was made under.
    struct DrawnPass {
        bool valid = false;
        int64_t frame = 0;
        uint64_t hierarchyChanges = 0;
        uint64_t resumes = 0;
        Vec2 screen;
    };
    bool DrawnPassHolds() const;

    void Collect(SceneObject& go, const Rect* parentRect, bool orderRoot);
    Pointer* Find(int id);
    void Press(int id, Vec2 at);
    void Drag(int id, Vec2 at);
    void Release(int id, Vec2 at, bool click);
    void RouteTouches();
    void RouteMouse();
    void RouteKeys();
    bool InFocusOrder(Control& w) const;
    void Take(Key key);
    void Focus(Control* w);  // traced as "focus" with the widget's name
    void TraceLabels();
    void TraceLabelsBelow(SceneObject& go);

    Engine& engine_;
    int hook_ = 0;
    int labelHook_ = 0;
    Vec2 screen_{1920, 1080};
    std::vector<Ref<Visual>> drawList_;
    std::vector<Rect> drawRects_;
    DrawnPass drawn_;
    std::vector<Order> orders_;  // only the first ones are this frame's
    std::vector<int> scratch_;
    std::vector<Pointer> pointers_;
    Ref<Control> focused_;
    std::vector<Key> tookKeys_;      // taken presses not released before this frame
    std::vector<int> tookPointers_;  // likewise for pointers pressed on a widget
};

// Installs the UI system on `engine` (once; later calls return the same one).
UiSystem& InstallUiSystem(Engine& engine);

}  // namespace eng::ui
