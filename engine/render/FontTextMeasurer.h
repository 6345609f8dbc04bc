#pragma once
// Measures labels with a font source the way the draw list lays them out (TextLayout), for
// layouts that grow with their text: the window provides one over its fonts as the engine's
// ui::TextMeasurer.

#include <memory>

#include "engine/render/Font.h"
#include "engine/ui/TextMeasurer.h"

namespace eng {

class FontTextMeasurer final : public ui::TextMeasurer {
  public:
    explicit FontTextMeasurer(std::shared_ptr<FontSource> fonts) : fonts_(std::move(fonts)) {}
    ui::TextRoom Measure(ui::Text& label) override;

  private:
    std::shared_ptr<FontSource> fonts_;
};

}  // namespace eng
