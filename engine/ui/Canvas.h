#pragma once
// A screen-space canvas: the root of a UI tree. A canvas whose parent has no rectangle layout
// takes the whole screen: its rectangle is the screen divided by its scale factor, and its
// pivot sits at the screen's centre, so world positions below it are screen pixels.
// Canvases are drawn (and catch the pointer) in sort order, then in hierarchy order; a canvas
// nested in another UI tree joins that tree's order unless it overrides sorting.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class Engine;
}

namespace eng::ui {

class RectLayout;

enum class CanvasScaleMode : uint8_t {
    FixedScale,       // scaleFactor as set
    ScaleWithScreen,  // from designSize and match
};

class Canvas : public Behaviour {
  public:
    int sortOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    CanvasScaleMode scaleMode = CanvasScaleMode::FixedScale;
    float scaleFactor = 1;
    Vec2 designSize{1920, 1080};
    // 0 matches the width, 1 the height; in between the two scales are blended
    // logarithmically, so halving one side and doubling the other cancel out.
    float match = 0;

    Canvas() = default;
    ~Canvas() override;

    RectLayout& Layout();
    // The scale for the current screen (1 where the settings make no sense).
    float ScaleFactor() const;
    // The rectangle's size in canvas units (root canvases: the screen over the scale).
    Vec2 CanvasSize() const;
    bool IsRootCanvas() const;
    // Root canvases and canvases that override sorting start an order of their own.
    bool HasOwnOrder() const { return overrideSorting || IsRootCanvas(); }
    // Puts a root canvas over the screen: centre, scale, no rotation.
    void ApplyScreen();

    // The screen size UI lays out for: the UI system's, else the current input's.
    static Vec2 ScreenSize();
    // `engine`'s enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& Live(const Engine& engine);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace eng::ui
