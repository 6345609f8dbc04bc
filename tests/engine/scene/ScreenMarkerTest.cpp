// Screens, dialogs and overlays report being shown and hidden to the trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "TraceCapture.h"
#include "engine/scene/ScreenMarker.h"
#include "engine/scene/Spawn.h"

namespace {

using eng::ScreenKind;
using eng::ScreenMarker;

// A screen line of frame 0 or 2 (at 1/60 s a frame).
std::string Line(int frame, const char* name, const char* type, bool shown) {
    // The time follows from the frame: 2 frames at 1/60 s make 0.0333. Any frame other than 0 gets
    // that same time, so a line for another frame needs this choice extended.
    return std::string(R"({"frame":)") + std::to_string(frame) + R"(,"time":)" +
           (frame == 0 ? "0.0000" : "0.0333") + R"(,"kind":"screen","name":")" + name +
           R"(","type":")" + type + R"(","shown":)" + (shown ? "true" : "false") + "}";
}

TEST(ScreenMarker, ReportsShownAndHiddenInTheHierarchy) {
    test::TestWorld world;
    test::TraceCapture trace;
    // Empty handles, filled inside the scope below, so that the objects can still be reached after
    // it closes.
    eng::Spawned start(nullptr), quit(nullptr), never(nullptr);
    {
        eng::BuildScope scope(world.scene());
        start = eng::Spawn(world.scene(), "StartScreen").Add<ScreenMarker>();
        eng::Spawn(start, "Banner").Add<ScreenMarker>([](ScreenMarker& m) {
            m.kind = ScreenKind::Overlay;
            m.name = "AdBanner";
        });
        // Built hidden, so the end of the scope reports nothing for it. Its name is left unset,
        // and the trace falls back on the object's name, QuitDialog.
        quit =
            eng::Spawn(world.scene(), "QuitDialog").Hidden().Add<ScreenMarker>([](ScreenMarker& m) {
                m.kind = ScreenKind::Dialog;
            });
        // Never shown, so destroying it later must add no line either.
        never = eng::Spawn(world.scene(), "Credits").Hidden().Add<ScreenMarker>();
        EXPECT_TRUE(trace.lines.empty());  // nothing is shown before the scope ends
    }
    quit->SetShown(true);
    // Hiding the parent takes Banner out of view too: two lines come from this one call, the
    // parent's first.
    start->SetShown(false);
    world.Step();
    // The dialog is still shown here, so its destruction has to be reported as hiding, in frame 2
    // when the second Step removes it.
    world.scene().Destroy(quit);
    world.scene().Destroy(never);
    world.Step();            // destroyed at the end of the frame
    start->SetShown(false);  // no change, nothing to say

    EXPECT_EQ(trace.OfKind("screen"), (std::vector<std::string>{
                                          Line(0, "StartScreen", "screen", true),
                                          Line(0, "AdBanner", "overlay", true),
                                          Line(0, "QuitDialog", "dialog", true),
                                          Line(0, "StartScreen", "screen", false),
                                          Line(0, "AdBanner", "overlay", false),
                                          Line(2, "QuitDialog", "dialog", false),
                                      }));
}

}  // namespace
