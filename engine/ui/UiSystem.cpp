/*
 * Runs the interface once a frame: Step takes the screen size, rebuilds the drawing list unless
 * the last drawn pass still holds, then routes touches or the mouse, and keys last. Refresh sorts
 * the canvases and Collect walks their trees, filling drawList_ and drawRects_; VisualAt searches
 * those for what a pointer hits, and the focus order comes from the same list. Widget handlers run
 * in the middle of routing and may change the interface, so widgets are kept as handles and
 * visibility is checked again at each lookup.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace eng::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    SetScreenSize(engine.input().ScreenWidth(), engine.input().ScreenHeight());
}

UiSystem::~UiSystem() {
    // The hooks call through a raw pointer to this system, so they must not outlive it.
    if (hook_) engine_.RemoveHook(hook_);
    if (labelHook_) engine_.RemoveHook(labelHook_);
}

UiSystem* UiSystem::Of(const Engine& engine) {
    return engine.Service<UiSystem>();
}

UiSystem* UiSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? Of(*e) : nullptr;
}

void UiSystem::SetScreenSize(int width, int height) {
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
}

UiSystem& InstallUiSystem(Engine& engine) {
    // A second call must not add the hooks again, or each frame would step twice.
    if (UiSystem* ui = UiSystem::Of(engine)) return *ui;
    auto ui = std::make_shared<UiSystem>(engine);
    UiSystem* raw = ui.get();
    engine.Provide<UiSystem>(ui);
    raw->hook_ = engine.AddHook(FramePhase::Poll, [raw] { raw->Step(); });
    raw->labelHook_ = engine.AddHook(FramePhase::EndFrame, [raw] { raw->TraceLabels(); });
    return *raw;
}

// ---- what the trace shows -------------------------------------------------------------

void UiSystem::TraceLabels() {
    // Nothing is walked while no trace is open: a running game pays nothing for it.
    if (!Trace::IsOpen()) return;
    // Only canvases without a parent start a walk; those nested below them are reached by the
    // recursion.
    for (Canvas* c : Canvas::Live(engine_))
        if (!c->transform().Parent()) TraceLabelsBelow(c->sceneObject());
}

void UiSystem::TraceLabelsBelow(SceneObject& go) {
    if (!go.IsShownInTree() || go.IsDestroying()) return;
    if (Canvas* c = go.Get<Canvas>(); c && !c->IsEnabled()) return;
    for (Text* t : go.GetAll<Text>()) {
        if (!t->IsShownAndEnabled()) continue;
        std::string shown = t->ShownText();
        // tracedText_ starts empty, so a label that has shown no text yet is not reported. A label
        // hidden and shown again with the same text is not reported twice.
        if (shown == t->tracedText_) continue;
        t->tracedText_ = std::move(shown);
        TraceEvent("label").Add("path", go.Path()).Add("text", t->tracedText_).Emit();
    }
    for (Transform* child : go.transform().Children())
        TraceLabelsBelow(child->sceneObject());
}

// ---- layout and drawing order ---------------------------------------------------------

namespace {
void PathOf(const Transform& t, std::vector<int>& path) {
    path.clear();
    for (const Transform* p = &t; p; p = p->Parent())
        path.push_back(p->IndexInParent());
    std::reverse(path.begin(), path.end());
}
bool Usable(const SceneObject& go) {
    return go.IsShownInTree() && !go.IsDestroying();
}
}  // namespace

void UiSystem::Refresh() {
    // Slots are reused frame to frame, so a steady frame allocates nothing.
    size_t n = 0;
    for (Canvas* c : Canvas::Live(engine_)) {
        if (!c->IsShownAndEnabled() || !c->HasOwnOrder() || !Usable(c->sceneObject())) continue;
        if (n == orders_.size()) orders_.emplace_back();
        orders_[n].canvas = c;
        PathOf(c->transform(), orders_[n].path);
        ++n;
    }
    // Slots from n on are left over from frames with more canvases and may name canvases that are
    // gone, so the sort and the loop below must stop here.
    auto end = orders_.begin() + static_cast<std::ptrdiff_t>(n);
    std::sort(orders_.begin(), end, [](const Order& a, const Order& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder)
            return a.canvas->sortOrder < b.canvas->sortOrder;
        // Paths compare index by index, which gives hierarchy order: {0} comes before {0, 2}, and
        // that before {1}.
        return a.path < b.path;
    });
    drawList_.clear();
    drawRects_.clear();
    for (auto it = orders_.begin(); it != end; ++it) {
        RectLayout& layout = it->canvas->Layout();
        layout.SyncUp();
        Rect pr;
        // The true lets this canvas past the check in Collect that turns away canvases with their
        // own order when they are met inside another tree.
        Collect(it->canvas->sceneObject(), layout.ParentRect(pr), true);
    }
}

void UiSystem::RefreshForDrawing() {
    Refresh();
    // Stamped after Refresh, so the record describes the state the pass left behind.
    drawn_ = {true, engine_.time().frameCount, engine_.scene().HierarchyChanges(),
              engine_.scheduler().Resumes(), screen_};
}

bool UiSystem::DrawnPassHolds() const {
    // A pass drawn in frame 10 serves the step of frame 11 and no later one.
    return drawn_.valid && drawn_.frame + 1 == engine_.time().frameCount &&
           drawn_.hierarchyChanges == engine_.scene().HierarchyChanges() &&
           drawn_.resumes == engine_.scheduler().Resumes() && drawn_.screen == screen_;
}

void UiSystem::Collect(SceneObject& go, const Rect* parentRect, bool orderRoot) {
    if (!Usable(go)) return;
    // Looked up once per object per frame; the rest comes from what the layout has registered.
    RectLayout* r = go.Get<RectLayout>();
    // parentRect is also null below an object that has no RectLayout, so a canvas there counts as
    // a root even when it sits deeper in the hierarchy.
    bool rootCanvas = r && r->canvas_ && !parentRect;
    if (!orderRoot && r && r->canvas_) {
        // A disabled canvas hides its tree; one with its own order is listed on its own.
        if (!r->canvas_->IsEnabled() || r->canvas_->overrideSorting || rootCanvas) return;
    }
    Rect own;
    const Rect* passOn = nullptr;
    if (r) {
        r->ApplyIn(parentRect, rootCanvas);
        own = r->RectIn(parentRect, rootCanvas);
        passOn = &own;
        for (Visual* g : r->graphics_)
            if (g->IsShownAndEnabled()) {
                // Added before the children are walked, so that children draw over their parent.
                // The two lists must grow together, because VisualAt pairs them by index.
                drawList_.emplace_back(g);
                drawRects_.push_back(own);
            }
    }
    const auto& children = go.transform().Children();
    for (size_t i = 0; i < children.size(); ++i)
        Collect(children[i]->sceneObject(), passOn, false);
}

namespace {
// Whether `screen` lands in `local` of an element with world matrix `m`. Only the element's
// plane matters: the 2D part is inverted, so a zero z scale does not make it singular.
bool Lands(const Mat4& m, const Rect& local, Vec2 screen) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(1, 0), d = m.at(1, 1);
    float det = a * d - b * c;
    // Written as a negated comparison so that a NaN determinant is turned away too, along with
    // elements scaled flat.
    if (!(std::fabs(det) > 1e-12f)) return false;
    float px = screen.x - m.at(0, 3), py = screen.y - m.at(1, 3);
    // Applies the inverse of the 2x2 part. With scale 2 and origin (100, 50), screen point (110,
    // 70) gives px 10, py 20 and det 4, so the local point is (5, 10).
    return local.Contains({(d * px - b * py) / det, (a * py - c * px) / det});
}
}  // namespace

Visual* UiSystem::VisualAt(Vec2 screen) const {
    // The list runs back to front, so searching from the end makes the first hit the topmost
    // visual.
    for (size_t i = drawList_.size(); i-- > 0;) {
        Visual* g = drawList_[i].Get();
        // Handlers run during routing may have hidden things since the list was made.
        if (!g || !g->catchesPointer || !g->IsShownAndEnabled() || g->sceneObject().IsDestroying())
            continue;
        if (Lands(g->transform().LocalToWorldMatrix(), drawRects_[i], screen)) return g;
    }
    return nullptr;
}

// Hidden or disabled controls are passed over and the search goes on upwards. Interactability is
// not checked here, so a control that is not interactable still stops the search and Press then
// gives the pointer to nobody.
Control* UiSystem::WidgetOf(const Visual& g) {
    for (const Transform* t = &g.transform(); t; t = t->Parent())
        for (const auto& comp : t->sceneObject().Attachments())
            if (auto* s = dynamic_cast<Control*>(comp.get()); s && s->IsShownAndEnabled()) return s;
    return nullptr;
}

Control* UiSystem::WidgetAt(Vec2 screen) const {
    Visual* g = VisualAt(screen);
    return g ? WidgetOf(*g) : nullptr;
}

// ---- pointer routing ------------------------------------------------------------------

void UiSystem::Step() {
    // The size comes first because DrawnPassHolds compares against it.
    SetScreenSize(engine_.input().ScreenWidth(), engine_.input().ScreenHeight());
    if (!DrawnPassHolds()) Refresh();
    drawn_.valid = false;
    // A taken key stays taken through the frame it comes up in.
    std::erase_if(tookKeys_, [this](Key k) {
        return !engine_.input().KeyHeld(k) && !engine_.input().KeyReleased(k);
    });
    // Runs before routing: a pointer released in this step leaves pointers_ below but stays taken
    // until the next step, so code later in the frame still sees it as taken.
    std::erase_if(tookPointers_, [this](int id) { return !Find(id); });
    if (!engine_.input().Touches().empty())
        RouteTouches();
    else
        RouteMouse();
    // Keys come after the pointer, so a press in this frame has already cleared the focus and
    // Enter cannot click the widget that had it.
    RouteKeys();
}

UiSystem::Pointer* UiSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// The pointer's entry stays without a widget, so its later Release removes it and sends nothing.
void UiSystem::DropPresses(const Control& w) {
    for (Pointer& p : pointers_)
        if (p.pressed.Get() == &w) p.pressed.Reset();
}

void UiSystem::Press(int id, Vec2 at) {
    if (Find(id)) Release(id, at, false);  // a press without its release: drop the old one
    Focus(nullptr);                        // the pointer takes over from the keyboard
    Pointer p{id, {}, at, at};
    Control* w = WidgetAt(at);
    if (w && w->IsInteractable()) p.pressed = w;
    // A press that hit no widget is recorded too. The entry goes in before OnPress runs, so a
    // DropPresses call from the handler finds it.
    pointers_.push_back(p);
    if (w && p.pressed) {
        if (!TookPointer(id)) tookPointers_.push_back(id);
        ++w->pressCount_;
        w->OnPress({id, at, at});
    }
}

void UiSystem::Drag(int id, Vec2 at) {
    Pointer* p = Find(id);
    if (!p || p->position == at) return;
    p->position = at;
    // Copied before the handler runs, since the handler may change pointers_ and leave p dangling.
    Vec2 from = p->pressPosition;
    if (Control* w = p->pressed.Get(); w && w->IsInteractable()) w->OnDrag({id, at, from});
}

void UiSystem::Release(int id, Vec2 at, bool click) {
    Pointer* p = Find(id);
    if (!p) return;
    // Copied out because the erase below invalidates p. It stays a handle because OnRelease may
    // destroy the widget.
    Ref<Control> pressed = p->pressed;
    Vec2 from = p->pressPosition;
    std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
    Control* w = pressed.Get();
    if (!w) return;
    if (w->pressCount_ > 0) --w->pressCount_;
    w->OnRelease({id, at, from});
    // The release must land on the widget that took the press (looked up after the release
    // handler, which may have changed what is shown).
    if (click && (w = pressed.Get()) && w->IsInteractable() && WidgetAt(at) == w)
        w->OnClicked({id, at, from});
}

void UiSystem::RouteTouches() {
    // Touches take over from the mouse, so a mouse press still under way ends without a click.
    if (Pointer* m = Find(kMousePointer)) Release(kMousePointer, m->position, false);
    const std::vector<Touch>& touches = engine_.input().Touches();
    // A finger that vanished without ending (the platform lost it) is let go without a click.
    scratch_.clear();
    // The ids are gathered first because Release erases from pointers_, which must not happen
    // while it is being walked.
    for (const Pointer& p : pointers_) {
        bool present = std::any_of(touches.begin(), touches.end(),
                                   [&](const Touch& t) { return t.fingerId == p.id; });
        if (!present) scratch_.push_back(p.id);
    }
    for (int id : scratch_)
        if (Pointer* p = Find(id)) Release(id, p->position, false);
    for (const Touch& t : touches) {
        // For a finger without an entry, Drag and Release find nothing and return.
        switch (t.phase) {
            case TouchPhase::Down:
                Press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Held:
                Drag(t.fingerId, t.position);
                break;
            case TouchPhase::Up:
                Release(t.fingerId, t.position, true);
                break;
            case TouchPhase::Cancelled:
                Release(t.fingerId, t.position, false);
                break;
        }
    }
}

void UiSystem::RouteMouse() {
    // Touches that ended without an Ended phase.
    scratch_.clear();
    for (const Pointer& p : pointers_)
        if (p.id != kMousePointer) scratch_.push_back(p.id);
    for (int id : scratch_)
        if (Pointer* p = Find(id)) Release(id, p->position, false);

    const InputState& in = engine_.input();
    Vec2 at = in.PointerPosition();
    if (in.PointerPressed())
        Press(kMousePointer, at);
    else if (in.PointerHeld())
        Drag(kMousePointer, at);
    // Not part of the chain above, so a press and release that both fall in one frame still make a
    // click.
    if (in.PointerReleased())
        Release(kMousePointer, at, true);
    else if (!in.PointerHeld() && Find(kMousePointer))
        Release(kMousePointer, at, false);  // the release was lost
}

// ---- keyboard focus -------------------------------------------------------------------

bool UiSystem::InFocusOrder(Control& w) const {
    if (!w.focusable || !w.IsInteractable() || w.sceneObject().IsDestroying()) return false;
    // A widget whose centre is covered by another catching visual is left out, even if its edges
    // can still be clicked.
    return WidgetAt(w.Layout().ScreenCenter()) == &w;
}

void UiSystem::FocusOrder(std::vector<Control*>& out) const {
    out.clear();
    for (const Ref<Visual>& ref : drawList_) {
        Visual* g = ref.Get();
        if (!g) continue;
        Control* w = WidgetOf(*g);
        // A widget with several visuals is listed once, at the place of its backmost one.
        if (!w || std::find(out.begin(), out.end(), w) != out.end()) continue;
        if (InFocusOrder(*w)) out.push_back(w);
    }
}

void UiSystem::SetFocus(Control* w) {
    if (w && !InFocusOrder(*w)) w = nullptr;
    Focus(w);
}

void UiSystem::Focus(Control* w) {
    if (focused_.Get() == w) return;
    focused_ = w;
    TraceEvent t("focus");
    if (t.Active()) t.Add("widget", w ? w->sceneObject().name : std::string()).Emit();
}

void UiSystem::MoveFocus(bool backwards) {
    std::vector<Control*> order;
    FocusOrder(order);
    if (order.empty()) {
        Focus(nullptr);
        return;
    }
    auto it = std::find(order.begin(), order.end(), focused_.Get());
    size_t n = order.size();
    size_t i;
    // Without a focus, or with one that left the order, Tab starts at the first widget and
    // Shift+Tab at the last.
    if (it == order.end())
        i = backwards ? n - 1 : 0;
    else
        i = (static_cast<size_t>(it - order.begin()) + (backwards ? n - 1 : 1)) % n;
    // Adding n - 1 steps back without going below zero: with three widgets, back from 0 is (0 + 2)
    // % 3 = 2, and forward from 2 is (2 + 1) % 3 = 0.
    Focus(order[i]);
}

void UiSystem::Take(Key key) {
    if (!TookKey(key)) tookKeys_.push_back(key);
}

bool UiSystem::TookPointer(int id) const {
    return std::find(tookPointers_.begin(), tookPointers_.end(), id) != tookPointers_.end();
}

bool UiSystem::TookKey(Key key) const {
    return std::find(tookKeys_.begin(), tookKeys_.end(), key) != tookKeys_.end();
}

bool UiSystem::FocusRing(Rect& out) const {
    Control* w = focused_.Get();
    if (!w) return false;
    Rect r = w->Layout().ScreenRect();
    // Grows the rectangle on every side: with a margin of 4, x 100 and width 50 become x 96 and
    // width 58.
    out = Rect{r.x - kFocusRingMargin, r.y - kFocusRingMargin, r.width + 2 * kFocusRingMargin,
               r.height + 2 * kFocusRingMargin};
    return true;
}

void UiSystem::RouteKeys() {
    // A widget hidden, disabled or covered since it took the focus loses it.
    if (Control* w = focused_.Get(); w && !InFocusOrder(*w)) Focus(nullptr);
    const InputState& in = engine_.input();
    if (in.KeyPressed(Key::Tab)) {
        MoveFocus(in.KeyHeld(Key::Shift));
        // When nothing could take the focus, Tab is left to the screen's own bindings.
        if (focused_) Take(Key::Tab);
    }
    // Read again after Tab, so Enter in the same frame clicks the newly focused widget.
    Control* w = focused_.Get();
    if (!w) return;
    bool submit = false;
    for (Key k : {Key::Enter, Key::Space})
        if (in.KeyPressed(k)) {
            Take(k);
            submit = true;  // one click, even with both keys down
        }
    if (submit) w->OnKeyActivate();
}

}  // namespace eng::ui
