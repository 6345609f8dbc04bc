#pragma once
// A slider: a value between a minimum and a maximum, clamped, rounded to whole numbers when
// asked, moved with the pointer along its track. OnValueChanged is raised with the new value
// only when the value actually changes.
//
// The track is the rectangle of the handle's parent (else the fill's parent, else the slider's
// own). The slider keeps the handle's anchors at the value's place on the track and the fill's
// anchors from the start of the track to it. Pressing on the track moves the handle there;
// pressing on the handle grabs it where it was pressed, so it does not jump.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Control.h"
#include "engine/ui/RectLayout.h"

namespace eng::ui {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Control {
  public:
    Ref<RectLayout> fillRect;
    Ref<RectLayout> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> OnValueChanged;

    Slider() { focusable = false; }

    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return whole_; }
    // Changing the range or the rounding brings the value back into it (and reports that).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);
    // Position of the value in the range, 0 to 1 (0 for an empty range).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    // Where a value sits on screen along the track, and the value under a screen point.
    Vec2 ScreenPointForValue(float v);
    float ValueAtScreenPoint(Vec2 screen);
    RectLayout& Track();

    void OnPress(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnRelease(const PointerEvent&) override { grabOffset_ = 0; }

  protected:
    void OnCreated() override;

  private:
    void Set(float v, bool notify);
    float Constrain(float v) const;
    int Axis() const;
    bool Reversed() const;
    void UpdateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    float grabOffset_ = 0;  // along the axis, in track units, while the handle is held
};

}  // namespace eng::ui
