#pragma once
// UI building one widget to a line or two:
//
//   using namespace eng;
//   BuildScope scope(scene);
//   auto canvas = ui::make::Canvas(scene, "Canvas").ScaleWithScreen({1920, 1080}, 0.5f);
//   auto start = ui::make::Panel(canvas, "StartScreen").Stretch();
//   ui::make::Label(start, "Title", "Grinder Safety", 64).Anchor(ui::anchor::Top).Pos({0, -40})
//       .Size({1200, 120});
//   ui::make::Button(start, "PlayButton", "Play").Size({400, 120}).OnClick([&] { ... });
//
// Each factory makes the object (and the children a widget needs, named as listed below), and
// returns an Element: the object builder of Spawn.h plus the rectangle layout and the look. The
// factories live in their own namespace because their names are the widget classes' names.
// Setters that need a part the object does not have (Color on an object without a visual,
// OnClick without a button) log a line naming the object and do nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Spawn.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace eng {
struct Sprite;
}

namespace eng::ui {

class ToggleGroup;

// Points of the parent's rectangle, for Anchor.
namespace anchor {
inline constexpr Vec2 BottomLeft{0, 0};
inline constexpr Vec2 Bottom{0.5f, 0};
inline constexpr Vec2 BottomRight{1, 0};
inline constexpr Vec2 Left{0, 0.5f};
inline constexpr Vec2 Center{0.5f, 0.5f};
inline constexpr Vec2 Right{1, 0.5f};
inline constexpr Vec2 TopLeft{0, 1};
inline constexpr Vec2 Top{0.5f, 1};
inline constexpr Vec2 TopRight{1, 1};
}  // namespace anchor

class Element final : public ObjectBuilder<Element> {
  public:
    using ObjectBuilder::ObjectBuilder;

    // The element's layout (added when missing); only valid for a made element.
    RectLayout& layout() const { return RectLayout::Of(*object_); }

    // Pins the element's own `point` to the same point of the parent: Anchor(anchor::TopRight)
    // with Pos({-10, -10}) keeps its top right corner 10 units in from the parent's.
    Element& Anchor(Vec2 point);
    // Anchors apart: the element stretches between them (the pivot is left as it is).
    Element& Anchor(Vec2 min, Vec2 max);
    Element& Pivot(Vec2 pivot);
    // Position of the pivot from its anchor point, and the size (beyond the anchors' span).
    Element& Pos(Vec2 anchorOffset);
    Element& Size(Vec2 sizeOffset);
    // Fills the parent, the lower-left corner moved by `offsetMin` and the upper-right one by
    // `offsetMax` (Stretch({20, 20}, {-20, -20}) leaves a margin of 20).
    Element& Stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});

    // The visual's colour and whether it catches the pointer.
    Element& Color(Rgba color);
    Element& CatchPointer(bool catches);
    // The image's picture: given, or by name from the engine's asset registry (a missing name
    // shows the placeholder and logs a line naming this element).
    Element& Sprite(std::shared_ptr<const eng::Sprite> sprite);
    Element& Sprite(std::string_view name);
    // The label's text and type (on the object, else on its "Label" child: buttons, toggles).
    Element& Text(std::string text);
    Element& FontSize(float size);
    Element& Style(FontStyle style);
    Element& Align(TextAlign alignment);
    // Widgets: interactable or not; a listener for a button's click.
    Element& Interactable(bool interactable);
    Element& OnClick(std::function<void()> fn);
    // Root canvases: scale with the screen from a reference resolution (match 0 follows the
    // width, 1 the height), and their drawing order.
    Element& ScaleWithScreen(Vec2 designSize, float match);
    Element& SortOrder(int order);

    // A child by its path below this element; a handle that does nothing (with a log line)
    // when there is none.
    Element Child(std::string_view path) const;

  private:
    eng::ui::Text* LabelText(std::string_view place) const;
};

namespace make {

// A screen canvas: a root of the scene with the whole screen as its rectangle.
Element Canvas(const Parent& parent, std::string name, int sortOrder = 0);
// A container filling its parent. Without a colour it draws nothing and lets the pointer
// through; with one it is an image that catches the pointer.
Element Panel(const Parent& parent, std::string name);
Element Panel(const Parent& parent, std::string name, Rgba color);
// A text label, centred in its rectangle.
Element Label(const Parent& parent, std::string name, std::string text, float fontSize = 32);
// A picture (the plain colour when the sprite is null).
Element Image(const Parent& parent, std::string name,
              std::shared_ptr<const eng::Sprite> sprite = nullptr);
Element Image(const Parent& parent, std::string name, std::string_view spriteName);
// A push button: an image that takes the click, with its text in a "Label" child.
Element Button(const Parent& parent, std::string name, std::string text, float fontSize = 32);
// A horizontal slider from `min` to `max`: a background image on the slider, and a "Track"
// child inset by half the handle's width holding the "Fill" and the "Handle".
Element Slider(const Parent& parent, std::string name, float min, float max, float value,
               bool wholeNumbers = false);
// A group that keeps at most one of its toggles on.
Element ToggleGroup(const Parent& parent, std::string name, bool allowNone = false);
// A toggle: a "Background" box with its "Checkmark" and a "Label" child; joins `group` (may be
// null) and starts on or off.
Element Toggle(const Parent& parent, std::string name, std::string text,
               eng::ui::ToggleGroup* group, bool on = false);
Element Toggle(const Parent& parent, std::string name, std::string text, const Element& group,
               bool on = false);
// A dialog: a dimmer filling its parent that catches the pointer, so nothing under the dialog
// takes a press while it is shown, with the dialog's "Frame" panel of `frameSize` in the
// middle. Build the content into Child("Frame").
Element Dialog(const Parent& parent, std::string name, Vec2 frameSize = {900, 600},
               Rgba dimmer = {0, 0, 0, 0.6f}, Rgba frame = Rgba::White());

}  // namespace make

}  // namespace eng::ui
