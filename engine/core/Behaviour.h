#pragma once
// A attachment with a life: created (OnCreated), enabled/disabled (also through its object being
// shown or hidden), first started (before its first per-frame step), stepped every frame, and
// destroyed. It hosts sequences, which stop when its object is hidden or destroyed.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Attachment.h"
#include "engine/sched/Sequence.h"

namespace eng {

class Behaviour : public Attachment {
  public:
    ~Behaviour() override;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object shown in the tree, and created.
    bool IsShownAndEnabled() const;
    bool HasStarted() const { return started_; }

    // Starts a sequence hosted by this behaviour; its first step runs inside this call.
    // Refused (with a log line) while the object is hidden.
    SequenceRef StartSequence(Sequence seq);
    SequenceRef StartSequence(std::string_view name, Sequence seq);
    void StopSequence(std::string_view name);
    void StopSequence(SequenceRef ref);
    void StopAllSequences();
    size_t SequenceCount() const { return sequences_.size(); }

  protected:
    Behaviour() = default;

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStarted() {}
    // The per-frame step. One that is not overridden runs once and is then left out of the
    // frame's list, so objects that only host sequences (tween runners) cost nothing a frame.
    virtual void Step();
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

  private:
    friend class SceneObject;
    friend class Scene;
    friend class Scheduler;

    void RememberSequence(SequenceRef ref) { sequences_.push_back(ref); }
    void ForgetSequence(SequenceRef ref);

    // Lifecycle driven by SceneObject/Scene.
    void Activate();    // object became active (and is born): OnCreated once, then OnEnabled
    void Deactivate();  // object became hidden: stop sequences, OnDisabled

    std::vector<SequenceRef> sequences_;
    size_t sceneIndex_ = 0;
    size_t stepIndex_ = SIZE_MAX;  // in the scene's list of per-frame steps; none once stepless
    bool stepless_ = false;        // Step is the empty default
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnabled called and OnDisabled not yet
    bool destroyed_ = false;
};

}  // namespace eng
