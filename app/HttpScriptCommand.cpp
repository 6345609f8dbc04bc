/*
 * Registers http-answers: the factory checks the optional seconds while the script is parsed, and
 * the step it returns does the waiting when the script runs. The step polls the curl client inside
 * a single Next call, so no frame runs during the wait.
 */
#include "app/HttpScriptCommand.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "app/Script.h"
#include "engine/backend/curl/CurlHttpClient.h"

namespace app {

namespace {

class HttpAnswersStep : public ScriptStep {
  public:
    explicit HttpAnswersStep(double seconds) : seconds_(seconds) {}
    StepResult Next(ScriptContext& ctx, eng::InputFrame&) override {
        auto* curl =
            ctx.engine ? dynamic_cast<eng::CurlHttpClient*>(ctx.engine->Service<eng::HttpClient>())
                       : nullptr;
        if (!curl) return StepResult::Done;  // an offline client answers at once
        // steady_clock is used because a change of the system time cannot stretch or cut the wait.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds_);
        while (!curl->AllAnswered()) {
            if (std::chrono::steady_clock::now() >= until) {
                ctx.error = "http-answers: a request is still unanswered after " +
                            std::to_string(static_cast<int>(seconds_)) + " s";
                return StepResult::Fail;
            }
            // The short sleep keeps the poll from using a whole core while the answers arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return StepResult::Done;
    }

  private:
    double seconds_;
};

}  // namespace

void RegisterHttpScriptCommand() {
    ScriptCommands::Register(
        "http-answers",
        [](const std::vector<std::string>& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            // Stays 10 when no argument is given. Comparing the end pointer refuses trailing text
            // such as '5s', and isfinite is needed because nan would pass both range comparisons.
            double s = 10;
            if (a.size() > 1 ||
                (a.size() == 1 && (std::from_chars(a[0].data(), a[0].data() + a[0].size(), s).ptr !=
                                       a[0].data() + a[0].size() ||
                                   !std::isfinite(s) || s <= 0 || s > 600))) {
                e = "expected 'http-answers [SECONDS]' with seconds in (0, 600]";
                return nullptr;
            }
            return std::make_unique<HttpAnswersStep>(s);
        });
}

}  // namespace app
