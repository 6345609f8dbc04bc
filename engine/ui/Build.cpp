// The UI element builder and the widget factories.

#include "engine/ui/Build.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace eng::ui {

namespace {

// The line reads "place(): 'path' has no what". `place` is handed in by the caller, so the log
// names the setter or factory that was used and not this helper.
void Missing(const SceneObject& go, std::string_view place, const char* what) {
    Log(std::string(place) + "(): '" + go.Path() + "' has no " + what);
}

// Adds the rectangle layout straight away, so the factories can chain layout setters on the
// result. When CreateUnder gives null the Element is empty; the setters below test for that, so a
// chain on it runs through without effect.
Element Make(const Parent& parent, std::string name, std::string_view place) {
    SceneObject* go = build::CreateUnder(parent, std::move(name), place);
    if (go) RectLayout::Of(*go);
    return Element(go);
}

constexpr Rgba kLabelOnLight{0.1f, 0.1f, 0.1f, 1};
constexpr Rgba kTrack{0.75f, 0.75f, 0.75f, 1};
constexpr Rgba kFill{0.25f, 0.55f, 0.9f, 1};
// Used twice in Slider, for the handle's size and for the track's inset; the two must agree or the
// handle overhangs the ends.
constexpr float kHandleWidth = 30;

}  // namespace

// ---- layout --------------------------------------------------------------------------------

Element& Element::Anchor(Vec2 point) {
    // layout() dereferences object_, so each setter has to test it first.
    if (!object_) return *this;
    RectLayout& r = layout();
    // With both anchors on one point their span is zero, so Size then gives the full size. This
    // also sets the pivot: a different one needs a Pivot call after Anchor.
    r.anchorMin = r.anchorMax = r.pivot = point;
    return *this;
}

// Anchors may be apart on one axis only: {0, 0} and {0, 1} span the parent's height at its left
// edge, and Size({30, 0}) then makes a bar 30 wide and as high as the parent.
Element& Element::Anchor(Vec2 min, Vec2 max) {
    if (!object_) return *this;
    layout().anchorMin = min;
    layout().anchorMax = max;
    return *this;
}

Element& Element::Pivot(Vec2 pivot) {
    if (object_) layout().pivot = pivot;
    return *this;
}

Element& Element::Pos(Vec2 anchorOffset) {
    if (object_) layout().SetAnchoredPosition(anchorOffset);
    return *this;
}

Element& Element::Size(Vec2 sizeOffset) {
    if (object_) layout().sizeOffset = sizeOffset;
    return *this;
}

Element& Element::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
    if (!object_) return *this;
    RectLayout& r = layout();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.SetOffsets(offsetMin, offsetMax);
    return *this;
}

// ---- look ----------------------------------------------------------------------------------

Element& Element::Color(Rgba color) {
    if (!object_) return *this;
    // Visual covers images and texts alike, so the same call colours a panel or a label.
    if (auto* g = Get<Visual>())
        g->color = color;
    else
        Missing(*object_, GS_CALLER, "visual");
    return *this;
}

Element& Element::CatchPointer(bool catches) {
    if (!object_) return *this;
    if (auto* g = Get<Visual>())
        g->catchesPointer = catches;
    else
        Missing(*object_, GS_CALLER, "visual");
    return *this;
}

Element& Element::Sprite(std::shared_ptr<const eng::Sprite> sprite) {
    if (!object_) return *this;
    if (auto* image = Get<eng::ui::Image>())
        image->sprite = std::move(sprite);
    else
        Missing(*object_, GS_CALLER, "image");
    return *this;
}

Element& Element::Sprite(std::string_view name) {
    if (!object_) return *this;
    return Sprite(AssetRegistry::Current().GetSprite(name, GS_CALLER));
}

// Lets one set of text setters serve a plain label and widgets that keep their text in a child. An
// empty element gives null without a log line; an object with no text to offer logs one under the
// setter's name. The class is written eng::ui::Text because Element's own Text function hides the
// short name.
eng::ui::Text* Element::LabelText(std::string_view place) const {
    if (!object_) return nullptr;
    if (auto* t = Get<eng::ui::Text>()) return t;
    // A "Label" child without a text component falls through to the log line as well.
    if (Transform* c = object_->transform().Find("Label"))
        if (auto* t = c->sceneObject().Get<eng::ui::Text>()) return t;
    Missing(*object_, place, "label");
    return nullptr;
}

Element& Element::Text(std::string text) {
    if (auto* t = LabelText(GS_CALLER)) t->text = std::move(text);
    return *this;
}

Element& Element::FontSize(float size) {
    if (auto* t = LabelText(GS_CALLER)) t->fontSize = size;
    return *this;
}

Element& Element::Style(FontStyle style) {
    if (auto* t = LabelText(GS_CALLER)) t->fontStyle = style;
    return *this;
}

Element& Element::Align(TextAlign alignment) {
    if (auto* t = LabelText(GS_CALLER)) t->alignment = alignment;
    return *this;
}

// ---- widgets -------------------------------------------------------------------------------

Element& Element::Interactable(bool interactable) {
    if (!object_) return *this;
    if (auto* s = Get<Control>())
        s->interactable = interactable;
    else
        Missing(*object_, GS_CALLER, "widget");
    return *this;
}

Element& Element::OnClick(std::function<void()> fn) {
    if (!object_) return *this;
    // Button::OnClicked raises this event only while the button is interactable, so `fn` needs no
    // such test of its own.
    if (auto* b = Get<eng::ui::Button>())
        b->OnClick.Add(std::move(fn));
    else
        Missing(*object_, GS_CALLER, "button");
    return *this;
}

Element& Element::ScaleWithScreen(Vec2 designSize, float match) {
    if (!object_) return *this;
    if (auto* c = Get<eng::ui::Canvas>()) {
        // The mode has to change with the other two, since Canvas::ScaleFactor ignores designSize
        // and match under FixedScale. With a design size of 1920 x 1080, a 3840 x 2160 screen then
        // gives a scale of 2 for any match.
        c->scaleMode = CanvasScaleMode::ScaleWithScreen;
        c->designSize = designSize;
        c->match = match;
    } else {
        Missing(*object_, GS_CALLER, "canvas");
    }
    return *this;
}

Element& Element::SortOrder(int order) {
    if (!object_) return *this;
    if (auto* c = Get<eng::ui::Canvas>())
        c->sortOrder = order;
    else
        Missing(*object_, GS_CALLER, "canvas");
    return *this;
}

// A miss is logged once: the empty Element returned makes further Child calls and setters return
// early in silence.
Element Element::Child(std::string_view path) const {
    if (!object_) return Element(nullptr);
    if (Transform* t = object_->transform().Find(path)) return Element(&t->sceneObject());
    GS_LOG_HERE("'" + object_->Path() + "' has no child '" + std::string(path) + "'");
    return Element(nullptr);
}

// ---- factories -----------------------------------------------------------------------------

namespace make {

Element Canvas(const Parent& parent, std::string name, int sortOrder) {
    Element e = Make(parent, std::move(name), GS_CALLER);
    if (e) e.Add<eng::ui::Canvas>([&](eng::ui::Canvas& c) { c.sortOrder = sortOrder; });
    return e;
}

Element Panel(const Parent& parent, std::string name) {
    return Make(parent, std::move(name), GS_CALLER).Stretch();
}

Element Panel(const Parent& parent, std::string name, Rgba color) {
    Element e = Make(parent, std::move(name), GS_CALLER).Stretch();
    if (e) e.Add<eng::ui::Image>([&](eng::ui::Image& i) { i.color = color; });
    return e;
}

Element Label(const Parent& parent, std::string name, std::string text, float fontSize) {
    Element e = Make(parent, std::move(name), GS_CALLER);
    if (e)
        e.Add<eng::ui::Text>([&](eng::ui::Text& t) {
            // `text` is captured by reference and moved from, so this callback must run once,
            // before Add returns.
            t.text = std::move(text);
            t.fontSize = fontSize;
            t.alignment = TextAlign::Center;
        });
    return e;
}

Element Image(const Parent& parent, std::string name, std::shared_ptr<const eng::Sprite> sprite) {
    Element e = Make(parent, std::move(name), GS_CALLER);
    if (e) e.Add<eng::ui::Image>([&](eng::ui::Image& i) { i.sprite = std::move(sprite); });
    return e;
}

Element Image(const Parent& parent, std::string name, std::string_view spriteName) {
    // Picks the overload whose sprite defaults to null, so the image component exists by the time
    // Sprite looks for it.
    Element e = Image(parent, std::move(name));
    if (e) e.Sprite(spriteName);
    return e;
}

Element Button(const Parent& parent, std::string name, std::string text, float fontSize) {
    Element e = Make(parent, std::move(name), GS_CALLER);
    if (!e) return e;
    e.Size({320, 100}).Add<eng::ui::Image>().Add<eng::ui::Button>();
    // The name must stay "Label", as LabelText searches for it when Text or FontSize is called on
    // the button. Being stretched, the label follows a later Size on the button.
    Label(e, "Label", std::move(text), fontSize).Stretch().Color(kLabelOnLight);
    return e;
}

Element Slider(const Parent& parent, std::string name, float min, float max, float value,
               bool wholeNumbers) {
    Element e = Make(parent, std::move(name), GS_CALLER);
    if (!e) return e;
    e.Size({400, 40}).Add<eng::ui::Image>([](eng::ui::Image& i) { i.color = kTrack; });
    // The handle's centre travels the track, so the track is inset by half the handle.
    Element track =
        Make(e, "Track", GS_CALLER).Stretch({kHandleWidth * 0.5f, 0}, {-kHandleWidth * 0.5f, 0});
    Element fill =
        Make(track, "Fill", GS_CALLER).Stretch().Add<eng::ui::Image>([](eng::ui::Image& i) {
            i.color = kFill;
        });
    Element handle = Make(track, "Handle", GS_CALLER)
                         .Anchor({0, 0}, {0, 1})
                         .Pivot(anchor::Center)
                         .Size({kHandleWidth, 0})
                         .Add<eng::ui::Image>();
    // Added after the fill and the handle, because it takes pointers to their layouts.
    e.Add<eng::ui::Slider>([&](eng::ui::Slider& s) {
        s.fillRect = &fill.layout();
        s.handleRect = &handle.layout();
        // Rounding and range go in before the value, so a start value of 50 in 0 to 100 meets the
        // final limits and not the component's initial ones.
        s.SetWholeNumbers(wholeNumbers);
        s.SetRange(min, max);
        s.SetValueWithoutNotify(value);
    });
    return e;
}

Element ToggleGroup(const Parent& parent, std::string name, bool allowNone) {
    Element e = Make(parent, std::move(name), GS_CALLER);
    if (e) e.Add<eng::ui::ToggleGroup>([&](eng::ui::ToggleGroup& g) { g.allowNone = allowNone; });
    return e;
}

Element Toggle(const Parent& parent, std::string name, std::string text,
               eng::ui::ToggleGroup* group, bool on) {
    Element e = Make(parent, std::move(name), GS_CALLER);
    if (!e) return e;
    e.Size({320, 60});
    // The row has no visual of its own, so presses come in through this box and the label.
    Element box = Image(e, "Background").Anchor(anchor::Left).Size({50, 50});
    // An inset of 8 on each side leaves a 34 x 34 mark in the 50 x 50 box. It lets the pointer
    // through to the box beneath.
    Element check =
        Image(box, "Checkmark").Stretch({8, 8}, {-8, -8}).Color(kLabelOnLight).CatchPointer(false);
    // Starting 60 in leaves a gap of 10 after the box.
    Label(e, "Label", std::move(text), 28)
        .Stretch({60, 0}, {0, 0})
        .Align(TextAlign::MiddleLeft)
        .CatchPointer(true);  // the label takes the click too
    e.Add<eng::ui::Toggle>([&](eng::ui::Toggle& t) {
        // The checkmark is the part that shows the state. That state is set before the group is
        // joined, so the group meets the toggle as it starts out.
        t.visual = check.Get<Visual>();
        t.SetIsOnQuietly(on);
        t.SetGroup(group);
    });
    return e;
}

Element Toggle(const Parent& parent, std::string name, std::string text, const Element& group,
               bool on) {
    eng::ui::ToggleGroup* g = group.Get<eng::ui::ToggleGroup>();
    // An empty `group` is accepted silently, while an object without a toggle group is logged. In
    // both cases the toggle is still made, in no group.
    if (group && !g) Missing(*group.object(), GS_CALLER, "toggle group");
    return Toggle(parent, std::move(name), std::move(text), g, on);
}

Element Dialog(const Parent& parent, std::string name, Vec2 frameSize, Rgba dimmer, Rgba frame) {
    Element e = Make(parent, std::move(name), GS_CALLER).Stretch();
    if (!e) return e;
    // The dimmer is the returned element's own image, so Color on the dialog changes the dimmer;
    // the frame's colour is reached through Child("Frame").
    e.Add<eng::ui::Image>([&](eng::ui::Image& i) { i.color = dimmer; });
    Make(e, "Frame", GS_CALLER)
        .Anchor(anchor::Center)
        .Size(frameSize)
        .Add<eng::ui::Image>([&](eng::ui::Image& i) { i.color = frame; });
    return e;
}

}  // namespace make

}  // namespace eng::ui
