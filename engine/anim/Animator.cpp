/*
 * Plays a controller's states by writing local positions, rotations and scales into transforms.
 * Play and CrossFade only record a request, so a later one replaces an earlier one not yet taken
 * up. Evaluate then binds the controller if it has changed, applies the request, advances the time
 * and writes the pose, in that order. Binding resolves the curve paths of all states into one
 * shared target list, which both the fade's starting poses and the pose writing index.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/LiveList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

bool Animator::CheckLayer(int layer, std::string_view who) const {
    if (layer == 0) return true;
    Log(std::string(who) + "(): '" + sceneObject().name + "' has no layer " +
        std::to_string(layer));
    return false;
}

// A missing controller is treated like an unknown name: it is logged and gives -1, and the callers
// then leave any earlier request standing.
int Animator::FindState(std::string_view state, std::string_view who) const {
    int i = controller ? controller->IndexOf(state) : -1;
    if (i < 0)
        Log(std::string(who) + "(): no state '" + std::string(state) + "' in the controller of '" +
            sceneObject().name + "'");
    return i;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!CheckLayer(layer, GS_CALLER)) return;
    int i = FindState(state, GS_CALLER);
    if (i < 0) return;
    request_ = Request::Play;
    // The index has meaning only within this graph, so the graph is remembered with it for
    // ApplyRequest to compare.
    requestFor_ = controller.get();
    requestState_ = i;
    requestValue_ = normalizedTime;
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    if (!CheckLayer(layer, GS_CALLER)) return;
    int i = FindState(state, GS_CALLER);
    if (i < 0) return;
    request_ = Request::CrossFade;
    requestFor_ = controller.get();
    requestState_ = i;
    // The same field holds a start time for Play and a fade length for CrossFade; ApplyRequest
    // tells them apart by the request kind.
    requestValue_ = normalizedTransitionDuration;
    requestOffset_ = normalizedTimeOffset;
}

AnimationStateInfo Animator::CurrentState(int layer) const {
    AnimationStateInfo info;
    if (layer != 0 || !bound_ || current_ < 0) return info;
    const AnimationState& s = bound_->states[static_cast<size_t>(current_)];
    // A view of the bound graph's own string, not a copy, so it must not be kept beyond that
    // graph.
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    // With a length of 2 s, a time of 3 s reads as 1.5. A state without length reports 0 rather
    // than dividing by zero.
    info.normalizedTime = s.length > 0 ? time_ / s.length : 0.0f;
    return info;
}

bool Animator::InTransition(int layer) const {
    return layer == 0 && fading_;
}

void Animator::OnCreated() {
    Bind();
}

void Animator::OnEnabled() {
    LiveList<Animator>::Add(this);
}
void Animator::OnDisabled() {
    LiveList<Animator>::Remove(this);
}
void Animator::OnDestroyed() {
    LiveList<Animator>::Remove(this);
}

// Resets playback but leaves the pending request alone: Play may already have been called for the
// new controller before Evaluate gets to bind it.
void Animator::Bind() {
    bound_ = controller.get();
    // While this share is held, no new graph can take the bound one's address, so Evaluate's
    // pointer comparison detects every replacement.
    keepBound_ = controller;
    targets_.clear();
    curveTargets_.clear();
    current_ = -1;
    time_ = 0;
    fading_ = false;
    fresh_ = false;
    if (!bound_) return;
    // One target per distinct path; curves of every state point into the list.
    std::vector<std::string_view> paths;
    curveTargets_.resize(bound_->states.size());
    for (size_t s = 0; s < bound_->states.size(); ++s) {
        const AnimationState& state = bound_->states[s];
        if (!state.clip) continue;
        for (const TransformCurve& curve : state.clip->curves) {
            size_t p = 0;
            // If one state has curves for "" and "Arm" and the next for "Arm" and "Leg", there are
            // three targets and the index lists are {0, 1} and {1, 2}.
            while (p < paths.size() && paths[p] != curve.path)
                ++p;
            if (p == paths.size()) {
                Transform* t = curve.path.empty() ? &transform() : transform().Find(curve.path);
                if (!t)
                    GS_LOG_HERE("'" + sceneObject().name + "' has no object '" + curve.path +
                                "' (state '" + state.name + "')");
                paths.push_back(curve.path);
                // Added even when null, which keeps targets and paths in step and logs a missing
                // object once per path, not once per curve.
                targets_.emplace_back(t);
            }
            curveTargets_[s].push_back(static_cast<int>(p));
        }
    }
    fadeFrom_.assign(targets_.size(), Pose{});
    int d = bound_->defaultState;
    if (d >= 0 && static_cast<size_t>(d) < bound_->states.size()) {
        current_ = d;
        fresh_ = true;
    }
}

void Animator::ApplyRequest() {
    Request r = request_;
    // Cleared first, so a request dropped below does not come back on the next frame.
    request_ = Request::None;
    // Asked of a controller that has been replaced since.
    if (requestFor_ != bound_ || static_cast<size_t>(requestState_) >= bound_->states.size())
        return;
    const AnimationState& target = bound_->states[static_cast<size_t>(requestState_)];
    bool fade = false;
    if (r == Request::CrossFade) {
        // Asking again for what already plays (or is fading in) keeps it going.
        if (requestState_ == current_) return;
        // Without a playing state, or with a zero, negative or non-finite duration, the cross-fade
        // becomes an immediate switch.
        if (current_ >= 0 && requestValue_ > 0 && std::isfinite(requestValue_)) {
            // A duration of 0.25 while a 2 s state plays gives a fade of 0.5 s.
            fadeDuration_ = requestValue_ * bound_->states[static_cast<size_t>(current_)].length;
            fade = fadeDuration_ > 0;
        }
    }
    if (fade) {
        // Takes the poses the objects have now, so a fade that interrupts another starts from the
        // half-blended pose without a jump.
        for (size_t i = 0; i < targets_.size(); ++i)
            if (Transform* t = targets_[i].Get())
                fadeFrom_[i] = {t->localPosition, t->localRotation, t->localScale};
        fadeElapsed_ = 0;
    }
    fading_ = fade;
    fresh_ = true;
    current_ = requestState_;
    // Normalized time is scaled by the new state's length: 0.5 of a 4 s state starts at 2 s.
    float start = (r == Request::Play ? requestValue_ : requestOffset_) * target.length;
    time_ = std::isfinite(start) ? start : 0.0f;
}

void Animator::Evaluate(float dt) {
    if (controller.get() != bound_) Bind();
    if (!bound_) return;
    if (request_ != Request::None) ApplyRequest();
    if (fresh_) {
        fresh_ = false;  // a state taken up now shows its starting pose this frame
    } else if (current_ >= 0) {
        float step = dt * speed;
        // One infinite or NaN step would stay in the time for good, so such a frame does not
        // advance it.
        if (std::isfinite(step)) {
            time_ += step;
            if (fading_) {
                fadeElapsed_ += std::fabs(step);  // a fade runs forward even when playback does not
                // The scheduler's slack, so a fade ends on the frame a wait as long would.
                if (fadeElapsed_ >= fadeDuration_ - 1e-6f) fading_ = false;
            }
        }
    }
    // Reached at speed 0 as well, so a frozen pose is written again each frame.
    WritePose();
}

void Animator::WritePose() {
    if (current_ < 0) return;
    const AnimationState& s = bound_->states[static_cast<size_t>(current_)];
    if (!s.clip) return;
    float t = 0;
    if (s.length > 0) {
        // With a length of 2 s, a looping time of 5 s samples at 1 s, and -0.5 s wraps to 1.5 s
        // because fmod keeps the sign. Other states hold their end pose while the time itself runs
        // on.
        if (s.loop) {
            t = std::fmod(time_, s.length);
            if (t < 0) t += s.length;
        } else {
            t = std::clamp(time_, 0.0f, s.length);
        }
    }
    // The division is sound because a fade is started only with a duration above 0.
    float w = fading_ ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    const auto& map = curveTargets_[static_cast<size_t>(current_)];
    for (size_t c = 0; c < s.clip->curves.size(); ++c) {
        size_t index = static_cast<size_t>(map[c]);
        Transform* tr = targets_[index].Get();
        if (!tr) continue;
        const TransformCurve& curve = s.clip->curves[c];
        const Pose& from = fadeFrom_[index];
        // An empty key list leaves that part of the transform untouched, and Sample may not be
        // called with one.
        if (!curve.position.empty()) {
            Vec3 v = AnimationClip::Sample(curve.position, t);
            tr->localPosition = fading_ ? Vec3::Lerp(from.position, v, w) : v;
        }
        if (!curve.rotation.empty()) {
            Quat q = AnimationClip::Sample(curve.rotation, t);
            tr->localRotation = fading_ ? Quat::Lerp(from.rotation, q, w) : q;
        }
        if (!curve.scale.empty()) {
            Vec3 v = AnimationClip::Sample(curve.scale, t);
            tr->localScale = fading_ ? Vec3::Lerp(from.scale, v, w) : v;
        }
    }
}

}  // namespace eng
