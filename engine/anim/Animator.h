#pragma once
// Plays the states of an animator controller on the objects under its own object, one state at
// a time on layer 0.
//
// Play and CrossFade are requests: the scene systems evaluate every active animator once a
// frame, after the behaviours' per-frame steps and the sequence resumes, and that is when a
// request takes effect. So a state asked for in one frame is the current one (its length and
// time readable) from then on, in particular in the next frame.
//
// A cross-fade blends from the pose the objects held when it took effect into the new state
// over a normalized duration: a fraction of the length of the state that was playing. `speed`
// multiplies playback and the fade alike; 0 freezes the pose. The state is kept while the
// object is hidden.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationGraph.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {

class Transform;

struct AnimationStateInfo {
    std::string_view name;     // empty when no state plays
    float length = 0;          // seconds
    float normalizedTime = 0;  // time / length; counts on past 1 (loops, or a held end)
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Behaviour {
  public:
    std::shared_ptr<const AnimationGraph> controller;
    float speed = 1.0f;

    // Switches to `state` at once, from `normalizedTime` (0 is the start; playing the state
    // that already plays restarts it).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    // Blends into `state` over `normalizedTransitionDuration` of the playing state's length;
    // 0 (or nothing playing yet) switches at once. Fading to the state already playing or
    // being faded to keeps it going.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = 0,
                   float normalizedTimeOffset = 0.0f);

    AnimationStateInfo CurrentState(int layer = 0) const;
    bool InTransition(int layer = 0) const;

    // One evaluation: takes the pending request, advances time by dt × speed and writes the
    // pose. The scene systems call it every frame; exposed for tools and tests.
    void Evaluate(float dt);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    enum class Request { None, Play, CrossFade };

    bool CheckLayer(int layer, std::string_view who) const;
    int FindState(std::string_view state, std::string_view who) const;
    void Bind();  // resolves the curves' objects for `controller`
    void ApplyRequest();
    void WritePose();

    const AnimationGraph* bound_ = nullptr;
    std::shared_ptr<const AnimationGraph> keepBound_;  // the bound one stays alive
    std::vector<Ref<Transform>> targets_;
    std::vector<std::vector<int>> curveTargets_;  // per state, per curve: index or -1
    std::vector<Pose> fadeFrom_;

    int current_ = -1;
    float time_ = 0;
    bool fading_ = false;
    bool fresh_ = false;  // taken up since the last evaluation: shown at its start time
    float fadeElapsed_ = 0, fadeDuration_ = 0;

    Request request_ = Request::None;
    const AnimationGraph* requestFor_ = nullptr;
    int requestState_ = -1;
    float requestValue_ = 0, requestOffset_ = 0;
};

}  // namespace eng
