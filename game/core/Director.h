#pragma once
// The simulation director: owns the 3D side of the game. It moves the camera between the start,
// loadout and grinding views, runs an attempt's grinding step and judges the loadout when the
// held countdown runs out, plays the outcome (the accident or the success), and asks the game
// services whether to show an ad on reaching the loadout view.
//
// One class, cut into files by area: Director.cpp (creation, start-up, the rules),
// DirectorLoop.cpp (the grinding step), DirectorCamera.cpp (camera moves and scene flow),
// DirectorOutcomes.cpp (accident and success), DirectorWebCheck.cpp (the ad check).
//
// Whatever an attempt still has pending (the delayed success, the accident sequence, the hurt
// flashes, the delayed audio stop) is cancelled when the player leaves the grinding view or a
// new attempt starts, so nothing of an old attempt reaches a later screen.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SharedInstance.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/sched/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioList.h"
#include "game/core/AdService.h"
#include "game/core/Callbacks.h"
#include "game/core/GripController.h"
#include "game/core/ScreenFlow.h"
#include "game/core/SimulationFlow.h"
#include "game/input/Button3D.h"
#include "game/model/AccidentType.h"
#include "game/model/Loadout.h"
#include "game/tween/TweenUtility.h"

class Director : public SimulationFlow {
  public:
    // The camera moved between the three views, and the markers of those views: start screen,
    // loadout (grinder and 3D button), grinding.
    eng::Ref<eng::Camera> camera;
    eng::Ref<eng::Transform> camPos1;
    eng::Ref<eng::Transform> camPos2;
    eng::Ref<eng::Transform> camPos3;
    // The touchable 3D button shown at the loadout view (its click is bound in the scene), and
    // the grinder standing there.
    eng::Ref<Button3D> showLoadoutButtonItem;
    eng::Ref<eng::SceneObject> grinder;
    // The screen controller it reports to.
    eng::Ref<ScreenFlow> uiManager;
    // Full-screen overlay flashed in an accident; its first child carries a text label.
    eng::Ref<eng::ui::Image> hurtScreenEffect;
    // Warnings per attempt, and the hold time from the start of the countdown to the judgement.
    int32_t maxWarningCount = 1;
    float timeToAccident = 4.0f;
    // True while the grinding step runs each frame.
    bool isGrinding = false;
    // Where interstitials are asked for; null: the ad manager itself.
    AdService* adService = nullptr;

    // The director everybody calls: the first one created.
    static eng::SharedInstance<Director> SharedDirector;

    // Camera flow, called by the screen controller (SimulationFlow).
    void OnPlayButtonPressed() override;
    void ShowShowLoadoutButtonItem() override;
    void OnLoadoutSelected() override;
    void Reset(CompletionCallback OnComplete = {}) override;
    void ResetToFirstScene(CompletionCallback OnComplete = {}) override;
    // The warning dialog's "carry on": a fresh countdown. Acts only while a warning is open.
    void OnPlayerIgnoredWarning() override;

    // The grinding step (run each frame while isGrinding), and the switch for scene bindings.
    void DoGrinding();
    void SetGrindingActive(bool isActive) { isGrinding = isActive; }

    // A modal prompt (the quit prompt) pauses grinding and later resumes exactly what it
    // paused: nothing when the attempt moved on meanwhile.
    struct GrindingPause {
        bool wasGrinding = false;
        uint64_t attempt = 0;
    };
    GrindingPause PauseGrinding();
    void ResumeGrinding(const GrindingPause& pause);

    // The five rules (game/model/AccidentRules.h) on the catalogue's current choices; a missing
    // choice counts as unprotected (unsafe), with a log line.
    bool IsGripAccident() const;
    bool IsDiscBreak() const;
    bool IsFaceAccident() const;
    bool IsHandAccident() const;
    bool IsBodyAccident() const;

    // The accidents the current loadout causes, in the fixed order GRIPBREAK, DISCBREAK,
    // FACEBREAK, HANDBREAK, BODYBREAK; exactly [NONE] when it is safe. Never empty. Each kind
    // and the list are written to the log.
    std::vector<AccidentType> CalculateAccident() const;

    // Hold time left before the judgement, and warnings left in this attempt.
    float TimeHeldDown() const { return timeHeldDown; }
    int32_t WarningCount() const { return warningCount; }
    // The accident kind the grip model plays out now; NONE when none does.
    AccidentType AccidentOnScreen() const;

  protected:
    void OnCreated() override;
    void OnStarted() override;
    void Step() override;

  private:
    // Where an attempt stands; the guards of the public calls read it.
    enum class AttemptState : uint8_t { Idle, Running, SuccessPending, Warned, Accident };
    // The joined follow-up of one camera move: the second of its two tweens to end runs it,
    // unless a newer move has started since.
    struct CameraJoin {
        bool isSynced = false;
        uint64_t move = 0;
        eng::Ref<Director> director;
        CompletionCallback followUp;
    };
    // Shared by the callbacks of one set of hurt flashes.
    struct FlashRecord {
        eng::Rgba white{1, 1, 1, 0.8f};
        eng::Ref<Director> director;
        uint64_t flashes = 0;
        // The player asked for less flashing: one fade in and one fade out on the same steps.
        bool lessFlashing = false;
    };

    // Only the shared director works; a second one does nothing before it is gone.
    bool Working() const;

    // Grinding loop.
    void InitGrinding();
    void StartGrindingAudio();
    void StopGrindingAudioImmediate();
    void PlayCue(AudioList cue, std::string_view who);
    void Judge();
    // CalculateAccident on a given loadout, with the same log lines.
    static std::vector<AccidentType> AccidentsOf(const model::Loadout& loadout);
    // The same into `kinds`, with `line` as the log lines' storage: judged every frame while
    // a safe result waits, the attempt reuses both.
    static void AccidentsInto(const model::Loadout& loadout, std::vector<AccidentType>& kinds,
                              std::string& line);
    // Each rule on a given loadout, with the lines for its missing choices.
    static bool IsGripAccident(const model::Loadout& loadout);
    static bool IsDiscBreak(const model::Loadout& loadout);
    static bool IsFaceAccident(const model::Loadout& loadout);
    static bool IsHandAccident(const model::Loadout& loadout);
    static bool IsBodyAccident(const model::Loadout& loadout);
    static bool RuleWithLines(const model::Loadout& loadout, AccidentType kind);
    // Leaves the attempt's state for `state`; a pause taken before resumes nothing after it.
    void EnterState(AttemptState state);

    // Camera and scene flow.
    // Views are numbered as their markers: 1 start, 2 loadout, 3 grinding.
    eng::Transform* ViewMarker(int view) const;
    void StartCameraMove(std::string_view who, int fromView, int toView, float duration,
                         CompletionCallback followUp);
    // Traced as {"kind":"camera","view":...} with the camera's pose, when a move arrives.
    void TraceArrival(int view) const;
    void LeaveGrindingView(std::string_view who, int toView, float duration,
                           CompletionCallback OnComplete);

    // Outcomes.
    eng::Sequence ShowGameOver(std::vector<AccidentType> option);
    void ShowHurtScreenEffect();
    void ShowSuccess();
    void FlashImageStep(std::shared_ptr<FlashRecord> flash, int step);
    void FlashTextStep(std::shared_ptr<FlashRecord> flash, int step);
    // The colours step `step` of a chain runs between.
    static std::pair<eng::Rgba, eng::Rgba> FlashColours(const FlashRecord& flash, int step);
    eng::ui::Text* HurtScreenLabel() const;
    void StopHurtScreenEffect();
    // Stops whatever the current attempt still has pending.
    void CancelAttemptWork();

    // Ads and the web check.
    eng::Sequence WebResponse();
    void RequestInterstitialAd(std::string_view who);
    void ShowInterstitialAd(std::string_view who);
    eng::SceneObject* Preloader() const;

    eng::Ref<GripController> gripController;
    float timeHeldDown = 0;
    int32_t warningCount = 0;

    AttemptState attemptState = AttemptState::Idle;
    // Attempts started so far; the web check compares it across its wait.
    uint64_t attemptsStarted = 0;
    // Bumped by every change of the attempt's state; a pause resumes only its own step.
    uint64_t loopStep = 0;
    // The object to grind that the attempt showed, hidden again when it is left.
    eng::Ref<eng::SceneObject> shownObjectModel;
    // The attempt's loadout, built once at its start: every judgement of the attempt judges it
    // and the training record keeps it. None outside an attempt (grinding switched on by a
    // scene binding judges the current choices).
    std::optional<model::Loadout> attemptLoadout;
    // The last judgement and its log line's storage, kept for the next frame's.
    std::vector<AccidentType> judged_;
    std::string judgedLine_;

    // Pending work of the attempt.
    TweenHandle successDelay;
    TweenHandle audioStopDelay;
    TweenHandle flashImageTween;
    TweenHandle flashTextTween;
    uint64_t flashes = 0;  // sets of hurt flashes started; a stale chain stops itself
    eng::SequenceRef gameOverSequence;

    // The latest camera move and its two tweens.
    uint64_t cameraMoves = 0;
    TweenHandle cameraMoveTween;
    TweenHandle cameraRotateTween;

    bool audioMissingLogged = false;
    bool webHostMissingLogged = false;
};
