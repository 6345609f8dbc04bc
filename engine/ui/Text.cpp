#include "engine/ui/Text.h"

namespace eng::ui {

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
