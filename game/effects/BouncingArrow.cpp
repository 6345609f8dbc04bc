/*
 * Restarts at pos1 on enabling, then places the arrow from the elapsed time before advancing it.
 */
#include "game/effects/BouncingArrow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void BouncingArrow::OnEnabled() {
    time = 0;
    transform().localPosition = pos1;
}

void BouncingArrow::Step() {
    // Written as a negation so that a NaN duration also rests here instead of reaching the
    // divisions below.
    if (!(loopDuration > 0)) {  // no loop to run: rest at the first point
        time = 0;
        transform().localPosition = pos1;
        return;
    }
    const float h = loopDuration * 0.5f;
    eng::Vec3& p = transform().localPosition;
    // With a duration of 2, time 0.5 gives 0.5 on the way out and 1.5 gives 0.5 on the way back.
    if (time < h) {
        p = eng::Vec3::Lerp(pos1, pos2, eng::Clamp01(time * 2 / loopDuration));
    } else {
        p = eng::Vec3::Lerp(pos2, pos1, eng::Clamp01(time * 2 / loopDuration - 1));
    }
    const float t = time + eng::Time::deltaTime();
    time = t > loopDuration ? 0 : t;  // the excess is dropped
}
