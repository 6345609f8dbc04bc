/*
 * Hands a script's screenshot request to whatever sink is installed. The step calls the sink
 * before its frame runs, so the window knows the path by the time it draws.
 */
#include "app/ScreenshotCommand.h"

#include <memory>
#include <vector>

#include "app/Script.h"
#include "engine/core/Log.h"

namespace app {

namespace {

// Built on first use and empty until SetScreenshotSink fills it; empty means that no window draws.
ScreenshotSink& Sink() {
    static ScreenshotSink sink;
    return sink;
}

// One frame: the request goes to the window, which saves that frame once it is drawn.
class ScreenshotStep : public ScriptStep {
  public:
    explicit ScreenshotStep(std::string path) : path_(std::move(path)) {}
    StepResult Next(ScriptContext& ctx, eng::InputFrame& frame) override {
        if (done_) return StepResult::Done;
        done_ = true;
        if (Sink())
            Sink()(path_);
        else
            eng::Log("screenshot: no window draws in this run; '" + path_ + "' not saved");
        // The frame runs with or without a sink, so a script takes the same number of frames
        // either way.
        frame = ctx.BaseFrame();
        return StepResult::RunFrame;
    }

  private:
    std::string path_;
    bool done_ = false;
};

}  // namespace

void RegisterScreenshotCommand() {
    ScriptCommands::Register("screenshot",
                             [](const std::vector<std::string>& args,
                                std::string& error) -> std::unique_ptr<ScriptStep> {
                                 if (args.size() != 1) {
                                     error = "screenshot wants one file name";
                                     return nullptr;
                                 }
                                 return std::make_unique<ScreenshotStep>(args[0]);
                             });
}

// Replaces the earlier sink; a null one turns saving off.
void SetScreenshotSink(ScreenshotSink sink) {
    Sink() = std::move(sink);
}

}  // namespace app
