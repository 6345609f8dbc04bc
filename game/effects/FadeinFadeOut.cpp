/*
 * Pulses the image with two sequences that start each other when alpha passes its limit. OnEnabled
 * arms one start, and StartPulse uses it up together with the request.
 */
#include "game/effects/FadeinFadeOut.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void FadeinFadeOut::OnEnabled() {
    once = true;
    if (isAnim) StartPulse();
}

void FadeinFadeOut::Step() {
    // Catches a request made after enabling.
    if (once && isAnim) StartPulse();
}

void FadeinFadeOut::StartPulse() {
    once = false;
    isAnim = false;
    StartSequence("FadeOut", FadeOut());
}

void FadeinFadeOut::OnDisabled() {
    StopSequence("FadeIn");
    StopSequence("FadeOut");
    if (eng::ui::Image* image = Target()) image->color.a = 1;
}

// NaN fails both loop conditions, so without this check the fades would keep starting each other
// without ever waiting a frame.
bool FadeinFadeOut::Broken(eng::ui::Image& image) {
    if (!std::isnan(image.color.a)) return false;
    eng::Log("FadeinFadeOut: '" + sceneObject().name +
             "' faded to an alpha that is not a number; pulse stopped, image left opaque");
    image.color.a = 1;
    return true;
}

eng::Sequence FadeinFadeOut::FadeOut() {
    eng::ui::Image* image = Target();
    if (!image) co_return;
    // Zero still passes: at a speed of 0.5, alpha goes 1, 0.5, 0, -0.5 and then fades in.
    while (image->color.a >= 0) {
        image->color.a -= animSpeed;
        co_await eng::EndOfFrame{};
        // Fetched again because the image may have gone during the wait.
        if (!(image = Target())) co_return;
    }
    if (Broken(*image)) co_return;
    StartSequence("FadeIn", FadeIn());
}

eng::Sequence FadeinFadeOut::FadeIn() {
    eng::ui::Image* image = Target();
    if (!image) co_return;
    while (image->color.a <= 1) {
        image->color.a += animSpeed;
        co_await eng::EndOfFrame{};
        if (!(image = Target())) co_return;
    }
    if (Broken(*image)) co_return;
    StartSequence("FadeOut", FadeOut());
}
