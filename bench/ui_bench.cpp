// Cost of the UI frame step (layout of every canvas, drawing order, pointer routing) on a
// loadout-sized interface: 4 canvases, 400 widgets with images and labels, the pointer held
// and dragging a slider. A steady-state frame must allocate nothing; the benchmark fails if it
// does.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int kCanvases = 4;
// BuildUi lays widgets out ten to a row in cells of 0.1, so 100 fill the panel exactly; a larger
// count would push buttons past its edge at 1.
constexpr int kWidgetsPerCanvas = 100;

// Hands the slider back through the reference, so the benchmark can check at the end that the drag
// really reached it.
void BuildUi(eng::Scene& scene, eng::ui::Slider*& slider) {
    eng::BuildScope build(scene);
    for (int c = 0; c < kCanvases; ++c) {
        eng::SceneObject* root = scene.CreateObject("Canvas" + std::to_string(c));
        auto* canvas = root->Add<eng::ui::Canvas>();
        // Canvas0 gets 4 and Canvas3 gets 1. The slider added below depends on Canvas0 having the
        // highest order, since the other canvases cover the same area.
        canvas->sortOrder = kCanvases - c;
        canvas->scaleMode = eng::ui::CanvasScaleMode::ScaleWithScreen;
        eng::SceneObject* panel = scene.CreateObject("Panel", &root->transform());
        eng::ui::RectLayout::Of(*panel).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -40});
        for (int i = 0; i < kWidgetsPerCanvas; ++i) {
            eng::SceneObject* b = scene.CreateObject("Button", &panel->transform());
            // Column and row are taken in integers before the cast: i = 37 gives column 7 and row
            // 3, so x = 0.7 and y = 0.3.
            float x = static_cast<float>(i % 10) / 10, y = static_cast<float>(i / 10) / 10;
            eng::ui::RectLayout::Of(*b).Set({x, y}, {x + 0.1f, y + 0.1f}, {0.5f, 0.5f}, {},
                                            {-8, -8});
            b->Add<eng::ui::Image>();
            b->Add<eng::ui::Button>();
            eng::SceneObject* label = scene.CreateObject("Label", &b->transform());
            eng::ui::RectLayout::Of(*label).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
            label->Add<eng::ui::Text>()->text = "<b>Item</b> " + std::to_string(i);
        }
    }
    // A slider on the topmost canvas, across the lower half of the screen.
    eng::SceneObject* top = scene.Find("Canvas0");
    eng::SceneObject* s = scene.CreateObject("Slider", &top->transform());
    // On the 1920 by 1080 screen used below, these anchors span x 192 to 1728 and y 216 to 324, so
    // the press at (960, 270) lands in the middle.
    eng::ui::RectLayout::Of(*s).Set({0.1f, 0.2f}, {0.9f, 0.3f}, {0.5f, 0.5f}, {}, {});
    s->Add<eng::ui::Image>();
    slider = s->Add<eng::ui::Slider>();
    eng::SceneObject* handle = scene.CreateObject("Handle", &s->transform());
    eng::ui::RectLayout::Of(*handle).Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {30, 0});
    handle->Add<eng::ui::Image>();
    slider->handleRect = &eng::ui::RectLayout::Of(*handle);
}

void BM_UiFrameWhileDraggingASlider(benchmark::State& state) {
    eng::Engine engine;
    eng::ui::InstallUiSystem(engine);
    eng::ui::Slider* slider = nullptr;
    BuildUi(engine.scene(), slider);
    eng::InputFrame input;
    input.screenWidth = 1920;
    input.screenHeight = 1080;
    input.mousePosition = {960, 270};
    // The press flag is set for the first frame only. Later frames see the button held, which
    // makes them one long drag instead of a new press each time.
    input.mouseLeftPressed = input.mouseLeftHeld = true;
    engine.Frame(1.0f / 60, input);
    input.mouseLeftPressed = false;
    float x = 300;
    for (int i = 0; i < 3; ++i) {  // warm the lists
        input.mousePosition.x = x += 7;
        engine.Frame(1.0f / 60, input);
    }

    // Opened after the warm-up, so allocations made by building the interface and by the first
    // frames stay out of the count.
    benchsupport::AllocScope allocs;
    for (auto _ : state) {
        // Sweeps x from 300 to 1602 in steps of 7 and then starts over. The pointer stays within
        // the slider's width and moves every frame, so no measured frame is idle.
        x = x > 1600 ? 300 : x + 7;
        input.mousePosition.x = x;
        engine.Frame(1.0f / 60, input);
    }
    // Taken before the counters are filled, because inserting into that map can allocate.
    auto made = allocs.Made();
    state.counters["visuals"] =
        static_cast<double>(eng::ui::UiSystem::Of(engine)->DrawList().size());
    state.counters["alloc_bytes/frame"] =
        static_cast<double>(made.bytes) / static_cast<double>(state.iterations());
    // Had the press missed, the timings would describe a frame without a drag, so the run is
    // reported as an error instead.
    if (!slider->IsPressed()) state.SkipWithError("the drag did not reach the slider");
    benchsupport::ExpectNoAllocations(state, made, "UI frame while dragging a slider");
    benchmark::DoNotOptimize(slider->Value());
}
BENCHMARK(BM_UiFrameWhileDraggingASlider)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunBenchmarks(argc, argv);
}
