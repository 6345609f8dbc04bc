#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/ui/TextMeasurer.h"

namespace eng::ui {

namespace {
// Kept as a service of the running engine, so a new engine starts at 1 again.
struct TextScaleSetting {
    float scale = 1;
};
}  // namespace

TextMeasurer* TextMeasurer::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Service<TextMeasurer>() : nullptr;
}

float TextScale() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return 1;
    const TextScaleSetting* s = engine->Service<TextScaleSetting>();
    return s ? s->scale : 1;
}

void SetTextScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.5f || scale > 3.0f) {
        GS_LOG_HERE(std::to_string(scale) + " is not a text scale from 0.5 to 3; kept " +
                    std::to_string(TextScale()));
        return;
    }
    if (!Engine::CurrentOrNull()) return;
    CurrentService<TextScaleSetting, TextScaleSetting>().scale = scale;
}

float ScaledFontSize(float size, float scale) {
    if (scale <= 1 || size <= kFullyScaled) return size * scale;
    // The most any size gains, shrinking to nothing at kUnscaled; with kUnscaled - kFullyScaled
    // at least kFullyScaled * 2 the size keeps rising through the taper up to a scale of 3.
    const float most = kFullyScaled * (scale - 1);
    const float share = std::max(0.0f, (kUnscaled - size) / (kUnscaled - kFullyScaled));
    return size + most * share;
}

const std::vector<TextRun>& Text::Runs() const {
    if (parsed_ && parsedRich_ == richText && parsedText_ == text) return runs_;
    parsedText_ = text;
    parsedRich_ = richText;
    parsed_ = true;
    if (richText) {
        runs_ = ParseMarkup(text);
    } else {
        runs_.clear();
        if (!text.empty()) {
            TextRun r;
            r.text = text;
            runs_.push_back(std::move(r));
        }
    }
    return runs_;
}

Rgba Text::RunColor(const TextRun& run) const {
    if (!run.hasColor) return color;
    return {run.color.r, run.color.g, run.color.b, run.color.a * color.a};
}

bool Text::RunBold(const TextRun& run) const {
    return run.bold || fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldItalic;
}

bool Text::RunItalic(const TextRun& run) const {
    return run.italic || fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldItalic;
}

}  // namespace eng::ui
