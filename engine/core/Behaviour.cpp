/*
 * Moves a behaviour through its life and passes sequence work to the scheduler of its own engine.
 * SetEnabled, Activate and Deactivate share live_, which is set just before OnEnabled and cleared
 * just before OnDisabled, so the two calls alternate. OnCreated runs once, in the first Activate,
 * and a behaviour that has not started is queued with its scene when it goes live.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/sched/Scheduler.h"

namespace eng {

namespace {
// The scheduler of the engine the behaviour belongs to, whichever engine is current.
Scheduler* SchedulerOf(const Behaviour& b) {
    EngineContext* c = b.Context();
    return c ? &c->Owner().scheduler() : nullptr;
}
}  // namespace

Behaviour::~Behaviour() {
    if (!sequences_.empty())
        if (Scheduler* s = SchedulerOf(*this)) s->StopAllOn(this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneObject& go = sceneObject();
    // Until the object is born and shown and OnCreated has begun, only the flag changes; Activate
    // reads it later.
    if (!go.born_ || !go.shownInTree_ || !created_ || destroyed_) return;
    if (enabled) {
        if (!live_) {
            live_ = true;
            OnEnabled();
            if (!started_) go.scene().QueueStart(this);
        }
    } else if (live_) {
        live_ = false;
        OnDisabled();
    }
}

void Behaviour::Step() {
    // Running this base version is the sign that Step is not overridden; an override that calls it
    // sets the flag too.
    stepless_ = true;
}

bool Behaviour::IsShownAndEnabled() const {
    return live_;
}

void Behaviour::Activate() {
    if (destroyed_) return;
    if (!created_) {
        created_ = true;
        OnCreated();
    }
    // OnCreated may have hidden the object or disabled this behaviour.
    if (enabled_ && !live_ && sceneObject().shownInTree_ && !destroyed_) {
        // Set first, so a SetEnabled(false) inside OnEnabled finds it live and calls OnDisabled.
        live_ = true;
        OnEnabled();
        if (!started_) sceneObject().scene().QueueStart(this);
    }
}

void Behaviour::Deactivate() {
    // Done even when not live, since a disabled behaviour on a shown object can still host
    // sequences.
    StopAllSequences();
    if (live_) {
        live_ = false;
        OnDisabled();
    }
}

SequenceRef Behaviour::StartSequence(Sequence seq) {
    return StartSequence({}, std::move(seq));
}

SequenceRef Behaviour::StartSequence(std::string_view name, Sequence seq) {
    SceneObject& go = sceneObject();
    if (!go.born_ || !go.shownInTree_ || destroyed_) {
        GS_LOG_HERE("sequence '" + std::string(name) + "' not started: '" + go.name +
                    "' is hidden");
        return {};
    }
    return SchedulerOf(*this)->Start(this, name, std::move(seq));
}

void Behaviour::StopSequence(std::string_view name) {
    if (Scheduler* s = SchedulerOf(*this)) s->StopNamed(this, name);
}

void Behaviour::StopSequence(SequenceRef ref) {
    if (Scheduler* s = SchedulerOf(*this)) s->Stop(ref);
}

void Behaviour::StopAllSequences() {
    if (Scheduler* s = SchedulerOf(*this)) s->StopAllOn(this);
}

void Behaviour::ForgetSequence(SequenceRef ref) {
    auto it = std::find(sequences_.begin(), sequences_.end(), ref);
    if (it != sequences_.end()) sequences_.erase(it);
}

}  // namespace eng
