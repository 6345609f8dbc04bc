// The training record's judged attempts, told to the page's JavaScript through EM_JS.

#include "app/web/TrainingBridge.h"

#include <emscripten.h>

#include <memory>

#include "engine/core/Check.h"
#include "game/training/JudgedAttempts.h"
#include "game/training/TrainingRecord.h"

// A throwing listener must not stop the frame: the page's news is not the game's business.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, gs_web_training_judged, (int safe, int number, int runJudged, int runSafe), {
  if (typeof Module.onTrainingJudged !== 'function') return;
  try {
    Module.onTrainingJudged({safe: !!safe, number: number, runJudged: runJudged, runSafe: runSafe});
  } catch (e) {
    console.warn('grinder-safety: Module.onTrainingJudged failed: ' + e);
  }
});
// clang-format on

namespace app::web {

void ConnectTrainingBridge(eng::Engine& engine) {
    TrainingRecord* record = engine.Service<TrainingRecord>();
    if (!record) {
        GS_LOG_HERE("no training record; the page hears of no attempt");
        return;
    }
    auto watch = std::make_shared<JudgedAttemptWatch>([](const JudgedAttempt& a) {
        gs_web_training_judged(a.safe ? 1 : 0, a.number, a.runJudged, a.runSafe);
    });
    record->AddListener(
        [watch](const TrainingRun& run, bool finished) { watch->RunChanged(run, finished); });
}

}  // namespace app::web
