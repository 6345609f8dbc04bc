#pragma once
// A text label: the text, its font, size, colour, alignment and wrapping, and the runs its
// rich-text markup splits it into (see Markup.h). Drawing is the renderer's.
//
// The player's text size is one scale for every label of the running engine (TextScale): a
// run is drawn at its size times that scale, so a label need not know about the setting.

#include <string>
#include <vector>

#include "engine/ui/Markup.h"
#include "engine/ui/Visual.h"

namespace eng::ui {

enum class TextAlign : uint8_t {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    Center,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
enum class FontStyle : uint8_t { Normal, Bold, Italic, BoldItalic };
enum class HorizontalOverflow : uint8_t { Wrap, Overflow };
enum class VerticalOverflow : uint8_t { Truncate, Overflow };

// The running engine's text scale (1 without an engine, or until set). SetTextScale takes
// finite values from 0.5 to 3; anything else is logged and ignored.
float TextScale();
void SetTextScale(float scale);

// A size drawn at a text scale. Text up to kFullyScaled units grows by the whole scale; above it
// the growth tapers off, and from kUnscaled units on text keeps its size: what is already large
// (a display figure) needs no more, and would only crowd its screen. Larger sizes never come
// out smaller than smaller ones, at any scale up to 3.
inline constexpr float kFullyScaled = 48, kUnscaled = 144;
float ScaledFontSize(float size, float scale);

class Text : public Visual {
  public:
    std::string text;
    std::string font;  // font asset name; empty for the default font
    float fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlign alignment = TextAlign::TopLeft;
    bool richText = true;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1;
    // Whether the player's text size applies; a title already drawn large may keep its size.
    bool followsTextScale = true;

    // Labels let the pointer through unless told otherwise.
    Text() { catchesPointer = false; }

    // The runs of the current text (parsed again only when the text or richText changed).
    const std::vector<TextRun>& Runs() const;
    // The text as shown, without markup.
    std::string ShownText() const { return JoinRuns(Runs()); }

    // A run's style on this label: the run's own size and colour where it sets them, else the
    // label's (sizes at the text scale). A markup colour keeps the label's alpha as a factor,
    // so fading the label fades coloured runs too.
    float RunSize(const TextRun& run) const {
        return ScaledFontSize(run.size > 0 ? run.size : fontSize, Scale());
    }
    // The text scale this label is drawn at.
    float Scale() const { return followsTextScale ? TextScale() : 1.0f; }
    Rgba RunColor(const TextRun& run) const;
    bool RunBold(const TextRun& run) const;
    bool RunItalic(const TextRun& run) const;

  private:
    friend class UiSystem;
    // What the trace last reported this label showing (while a trace is open).
    std::string tracedText_;
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
};

}  // namespace eng::ui
