/*
 * Holds a scripted run until the engine's HTTP client has no request left unanswered, or fails it
 * at a wall-clock limit. The command's factory checks the argument and builds the step; the step's
 * Next is then polled until it returns Done or Fail.
 */
#include "app/HttpScriptCommand.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "app/Script.h"
#include "engine/core/Decimal.h"
#include "engine/platform/HttpClient.h"

namespace app {

namespace {

class HttpAnswersStep : public ScriptStep {
  public:
    explicit HttpAnswersStep(double seconds) : seconds_(seconds) {}
    // Runs no frame while it waits (Wait), so the game's frames do not depend on how fast the
    // network answers; the wall-clock limit stops a run whose server never does.
    StepResult Next(ScriptContext& ctx, eng::InputFrame&) override {
        // Without an engine or a client service there is nothing to wait for, so the step ends at
        // once.
        eng::HttpClient* http = ctx.engine ? ctx.engine->Service<eng::HttpClient>() : nullptr;
        if (!http || http->AllAnswered()) return StepResult::Done;
        const auto now = std::chrono::steady_clock::now();
        // The limit counts from the first call that finds a request pending, so time spent on
        // earlier steps does not use it up.
        if (!until_)
            until_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(seconds_));
        if (now >= *until_) {
            ctx.error = "http-answers: a request is still unanswered after " +
                        std::to_string(static_cast<int>(seconds_)) + " s";
            return StepResult::Fail;
        }
        return StepResult::Wait;
    }

  private:
    double seconds_;
    std::optional<std::chrono::steady_clock::time_point> until_;
};

}  // namespace

void RegisterHttpScriptCommand() {
    ScriptCommands::Register(
        "http-answers",
        [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            double s = 10;
            // With no argument s keeps its 10. NaN needs the isfinite test, as both range
            // comparisons are false for it.
            if (a.size() > 1 || (a.size() == 1 && (!eng::ParseDecimal(a[0], s) ||
                                                   !std::isfinite(s) || s <= 0 || s > 600))) {
                e = "expected 'http-answers [SECONDS]' with seconds in (0, 600]";
                return nullptr;
            }
            return std::make_unique<HttpAnswersStep>(s);
        });
}

}  // namespace app
