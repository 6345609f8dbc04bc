// The director's outcome sequences: the accident (hurt flashes, the accident sound and
// animation, the outcome screen for each accident kind, then an interstitial) and the success
// (its sound and screen), and the cancelling of whatever an attempt still has pending. With the
// player's less-flashing choice the hurt overlay fades in and out once on the flashes' timeline.

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioManager.h"
#include "game/core/Director.h"
#include "game/shell/AccessibilitySettings.h"

namespace {
// Game seconds.
constexpr float kAccidentCueDelay = 4.0f;   // from the judgement to the accident sound
constexpr float kInterstitialDelay = 2.0f;  // from the outcome screen to the interstitial
constexpr float kAudioStopDelay = 2.0f;     // from the success screen to silence
constexpr float kFlashFade = 0.6f;          // lit to clear
constexpr float kFlashRise = 0.1f;          // clear to lit
// Eleven tweens per chain: a fade, then five rises each followed by a fade.
constexpr int kFlashSteps = 11;
constexpr eng::Rgba kClear{0, 0, 0, 0};

// Game seconds from the first flash to the end of step `step` (0: the start).
float FlashStepEnd(int step) {
    float t = 0;
    for (int k = 0; k < step && k < kFlashSteps; ++k)
        t += k % 2 == 0 ? kFlashFade : kFlashRise;
    return t;
}

// How lit the overlay is at the end of step `step`, 0 clear to 1 `white`. The full chain is lit
// at the start of every fade; with less flashing the same steps rise once, over the first fade's
// time, and then fall steadily to clear, so the overlay ends when and as the full chain does.
float FlashLevel(bool lessFlashing, int step) {
    if (!lessFlashing) return step < kFlashSteps && step % 2 == 0 ? 1.0f : 0.0f;
    if (step == 0) return 0;
    const float peak = FlashStepEnd(1), end = FlashStepEnd(kFlashSteps);
    return (end - FlashStepEnd(step)) / (end - peak);
}

eng::Rgba Blend(eng::Rgba a, eng::Rgba b, float t) {
    return {eng::Lerp(a.r, b.r, t), eng::Lerp(a.g, b.g, t), eng::Lerp(a.b, b.b, t),
            eng::Lerp(a.a, b.a, t)};
}
}  // namespace

// ---- accident -----------------------------------------------------------------------------

eng::Sequence Director::ShowGameOver(std::vector<AccidentType> option) {
    // First step, inside the starting call: the grinding step stops at once.
    isGrinding = false;
    // The accident plays on the grip of the attempt that started it.
    const eng::Ref<GripController> grip = gripController;
    ShowHurtScreenEffect();
    co_await eng::Seconds{kAccidentCueDelay};

    StopGrindingAudioImmediate();
    PlayCue(AudioList::ACCIDENT, GS_CALLER);
    // The first kind in rule order is the one played out; the outcome pages tell every one.
    if (GripController* g = grip.Get())
        g->StartAccident(option.empty() ? AccidentType::GRIPBREAK : option.front());
    else
        GS_LOG_HERE("no grip controller; no accident animation");
    // The accident state is the current one from the next frame on.
    co_await eng::NextFrame{};

    float length = 0;
    if (GripController* g = grip.Get())
        if (eng::Animator* animator = g->animator.Get()) length = animator->CurrentState(0).length;
    if (!std::isfinite(length) || length < 0) {
        GS_LOG_HERE("the accident state's length is " + std::to_string(length) + "; waiting 0 s");
        length = 0;
    }
    co_await eng::Seconds{length};

    // One outcome per kind in list order, so the last kind stays on screen.
    if (!uiManager) GS_LOG_HERE("no screen controller (uiManager); no outcome");
    for (AccidentType kind : option)
        if (ScreenFlow* ui = uiManager.Get()) ui->OnGameOver(kind);
    co_await eng::Seconds{kInterstitialDelay};

    ShowInterstitialAd(GS_CALLER);
}

AccidentType Director::AccidentOnScreen() const {
    const GripController* g = gripController.Get();
    return g && g->sceneObject().IsShownInTree() ? g->AccidentShown() : AccidentType::NONE;
}

// ---- hurt flashes -------------------------------------------------------------------------

eng::ui::Text* Director::HurtScreenLabel() const {
    eng::ui::Image* overlay = hurtScreenEffect.Get();
    if (!overlay || overlay->transform().ChildCount() == 0) return nullptr;
    return overlay->transform().Child(0)->sceneObject().Get<eng::ui::Text>();
}

void Director::ShowHurtScreenEffect() {
    eng::ui::Image* overlay = hurtScreenEffect.Get();
    if (!overlay) {
        GS_LOG_HERE("no overlay (hurtScreenEffect); no flashes");
        return;
    }
    auto flash = std::make_shared<FlashRecord>();
    flash->director = this;
    flash->flashes = ++flashes;
    flash->lessFlashing = AccessibilitySettings::Current().LessFlashing();

    overlay->sceneObject().SetShown(true);
    FlashImageStep(flash, 0);

    if (overlay->transform().ChildCount() == 0) {
        GS_LOG_HERE(
            "the overlay has no child; its text is not "
            "flashed");
        return;
    }
    if (!HurtScreenLabel()) {
        GS_LOG_HERE(
            "the overlay's first child has no text label; "
            "its text is not flashed");
        return;
    }
    overlay->transform().Child(0)->sceneObject().SetShown(true);
    FlashTextStep(flash, 0);
}

std::pair<eng::Rgba, eng::Rgba> Director::FlashColours(const FlashRecord& flash, int step) {
    return {Blend(kClear, flash.white, FlashLevel(flash.lessFlashing, step)),
            Blend(kClear, flash.white, FlashLevel(flash.lessFlashing, step + 1))};
}

// Step k fades lit to clear when k is even and rises clear to lit when it is odd (with less
// flashing: see FlashLevel); after the last one the chain hides what it flashed.
void Director::FlashImageStep(std::shared_ptr<FlashRecord> flash, int step) {
    if (flash->flashes != flashes) return;  // cancelled, or a newer set of flashes runs
    eng::ui::Image* overlay = hurtScreenEffect.Get();
    if (step >= kFlashSteps) {
        if (overlay) overlay->sceneObject().SetShown(false);
        return;
    }
    const bool fade = step % 2 == 0;
    const auto [from, to] = FlashColours(*flash, step);
    flashImageTween = TweenUtility::ColorTweenImage(overlay, from, to,
                                                    fade ? kFlashFade : kFlashRise, [flash, step] {
                                                        if (Director* d = flash->director.Get())
                                                            d->FlashImageStep(flash, step + 1);
                                                    });
}

void Director::FlashTextStep(std::shared_ptr<FlashRecord> flash, int step) {
    if (flash->flashes != flashes) return;
    // Found again each step: the label may have gone meanwhile.
    eng::ui::Text* label = HurtScreenLabel();
    if (step >= kFlashSteps) {
        if (label) label->sceneObject().SetShown(false);
        return;
    }
    const bool fade = step % 2 == 0;
    const auto [from, to] = FlashColours(*flash, step);
    flashTextTween = TweenUtility::ColorTweenText(label, from, to, fade ? kFlashFade : kFlashRise,
                                                  [flash, step] {
                                                      if (Director* d = flash->director.Get())
                                                          d->FlashTextStep(flash, step + 1);
                                                  });
}

void Director::StopHurtScreenEffect() {
    const bool running = flashImageTween.IsRunning() || flashTextTween.IsRunning();
    ++flashes;
    TweenUtility::Stop(flashImageTween);
    TweenUtility::Stop(flashTextTween);
    if (!running) return;
    if (eng::ui::Text* label = HurtScreenLabel()) label->sceneObject().SetShown(false);
    if (eng::ui::Image* overlay = hurtScreenEffect.Get()) overlay->sceneObject().SetShown(false);
}

// ---- success ------------------------------------------------------------------------------

void Director::ShowSuccess() {
    isGrinding = false;
    EnterState(AttemptState::Idle);
    PlayCue(AudioList::SUCCESS, GS_CALLER);
    if (ScreenFlow* ui = uiManager.Get())
        ui->OnGameOver(AccidentType::NONE);
    else
        GS_LOG_HERE("no screen controller (uiManager); no success screen");
    // The grip goes on as it was (grinding if the finger is down); the loop sound a while.
    eng::Ref<Director> self(this);
    audioStopDelay = TweenUtility::DelayedAction(kAudioStopDelay, [self] {
        if (Director* d = self.Get()) d->StopGrindingAudioImmediate();
    });
}

// ---- cancelling -----------------------------------------------------------------------------

void Director::CancelAttemptWork() {
    TweenUtility::Stop(successDelay);
    TweenUtility::Stop(audioStopDelay);
    StopHurtScreenEffect();
    if (gameOverSequence) StopSequence(gameOverSequence);
    gameOverSequence = {};
}
