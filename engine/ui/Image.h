#pragma once
// A sprite drawn over the element's rectangle, tinted by its colour. A filled image draws
// only the part given by its fill amount, growing in its fill direction (progress bars).

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Visual.h"

namespace eng::ui {

enum class FillDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Image : public Visual {
  public:
    std::shared_ptr<const Sprite> sprite;  // none draws the plain colour
    bool filled = false;
    FillDirection fillDirection = FillDirection::LeftToRight;

    Image() = default;

    float FillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

    // The part drawn, in local units, and the matching part of the sprite (0..1 each way).
    Rect DrawnLocalRect();
    Rect DrawnUv() const;

  private:
    float fillAmount_ = 1;
};

}  // namespace eng::ui
