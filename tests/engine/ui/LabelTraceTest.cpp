// What the trace shows of labels: a shown label's text as the player reads it (markup left
// out), once when it first shows and again whenever it changes; a hidden label, or a label on
// a disabled canvas, says nothing until it shows.

#include <gtest/gtest.h>

#include "TraceCapture.h"
#include "UiTestKit.h"
#include "engine/ui/Text.h"

namespace {

TEST(LabelTrace, AShownLabelIsTracedWhenItsTextChanges) {
    uitest::UiWorld w;
    eng::ui::Canvas* canvas = w.MakeCanvas("Canvas");
    eng::ui::RectLayout& box = w.Element("Title", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {}, {400, 100});
    auto* label = box.sceneObject().Add<eng::ui::Text>();
    label->text = "Hello <b>there</b>";
    test::TraceCapture trace;
    w.world.Step();
    w.world.Step();  // nothing changed: nothing more

    struct Case {
        const char* what;
        void (*act)(eng::ui::Text&, eng::ui::Canvas&);
        const char* expected;  // the new line's text, or null for none
    };
    const Case cases[] = {
        {"changed", [](eng::ui::Text& t, eng::ui::Canvas&) { t.text = "Bye"; }, "Bye"},
        {"written again the same", [](eng::ui::Text& t, eng::ui::Canvas&) { t.text = "Bye"; },
         nullptr},
        {"changed while hidden",
         [](eng::ui::Text& t, eng::ui::Canvas&) {
             t.sceneObject().SetShown(false);
             t.text = "Hidden";
         },
         nullptr},
        {"shown again", [](eng::ui::Text& t, eng::ui::Canvas&) { t.sceneObject().SetShown(true); },
         "Hidden"},
        {"changed on a disabled canvas",
         [](eng::ui::Text& t, eng::ui::Canvas& c) {
             c.SetEnabled(false);
             t.text = "Away";
         },
         nullptr},
        {"the canvas back", [](eng::ui::Text&, eng::ui::Canvas& c) { c.SetEnabled(true); }, "Away"},
    };
    ASSERT_EQ(trace.OfKind("label").size(), 1u);
    EXPECT_TRUE(
        trace.Contains("\"kind\":\"label\",\"path\":\"Canvas/Title\",\"text\":\"Hello there\""));
    size_t count = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(*label, *canvas);
        w.world.Step();
        const auto lines = trace.OfKind("label");
        if (c.expected) ++count;
        ASSERT_EQ(lines.size(), count);
        if (c.expected) {
            EXPECT_NE(lines.back().find(std::string("\"text\":\"") + c.expected + "\""),
                      std::string::npos)
                << lines.back();
        }
    }
}

TEST(LabelTrace, NothingIsWalkedWithoutATrace) {
    uitest::UiWorld w;
    eng::ui::Canvas* canvas = w.MakeCanvas("Canvas");
    eng::ui::RectLayout& box = w.Element("Title", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {}, {400, 100});
    auto* label = box.sceneObject().Add<eng::ui::Text>();
    label->text = "Before";
    w.world.Step();  // no trace open: the label is not taken as reported
    test::TraceCapture trace;
    w.world.Step();
    EXPECT_TRUE(trace.Contains("\"text\":\"Before\""));
}

}  // namespace
