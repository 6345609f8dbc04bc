#pragma once
// The one place where timed changes run: moves, scales, turns and colour fades of a target,
// and callbacks after a delay. Each operation takes a free runner ("Tweener", a SequenceHost
// under "TweenerPool") from the pool, runs on it and frees it by deactivating it when done. A
// runner is free exactly when its object is hidden. Delays and frame animations run as one
// sequence on their runner; the running tweens are plain records stepped in one loop in the
// scheduler's resume pass, where their sequences used to resume.
//
// A target that is destroyed while its tween runs is simply no longer written: the tween keeps
// its timing and still frees its runner and calls back at the end, so a flow waiting on it
// carries on. A runner destroyed or hidden from outside ends its tween without a callback.
//
// The tweens and the delays hand back a TweenHandle, so a caller whose timeline has been
// superseded (a camera move replaced by a newer one, say) can stop just that one.

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/sched/Sequence.h"
#include "game/core/Callbacks.h"
#include "game/tween/SequenceHost.h"

namespace eng {
class Scheduler;
struct Sprite;
class SpriteRenderer;
}  // namespace eng
namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// One started tween or delay. Stale once it has ended: stopping it then does nothing, even when
// its runner has been taken by another operation meanwhile.
struct TweenHandle {
    eng::Ref<SequenceHost> tweener;
    eng::SequenceRef sequence;  // a delay's
    uint64_t tween = 0;         // a tween's record
    bool IsRunning() const;
};

class TweenUtility {
  public:
    // Parent of every runner; made again when destroyed.
    eng::Ref<eng::SceneObject> poolContainer;
    // Every runner ever made, in creation order (destroyed ones are dropped when met).
    std::vector<eng::Ref<SequenceHost>> tweenerPool;

    TweenUtility() = default;
    ~TweenUtility();
    TweenUtility(const TweenUtility&) = delete;
    TweenUtility& operator=(const TweenUtility&) = delete;

    // Made on first read; lives as long as the running engine (a new world starts afresh).
    static TweenUtility& SharedUtility();
    // Replaces the shared instance (null: a fresh one is made on the next read).
    static void SetSharedUtility(std::unique_ptr<TweenUtility> utility);

    // Local position, scale and rotation of a transform from `from` to `to` over `duration`
    // game seconds. The first frame shows `from`, the last exactly `to`; a duration of 0 or
    // less finishes inside the call.
    static TweenHandle MoveTween(eng::Transform* tweenable, eng::Vec3 from, eng::Vec3 to,
                                 float duration, CompletionCallback OnComplete = {});
    static TweenHandle ScaleTween(eng::Transform* tweenable, eng::Vec3 from, eng::Vec3 to,
                                  float duration, CompletionCallback OnComplete = {});
    static TweenHandle RotateTween(eng::Transform* tweenable, eng::Quat from, eng::Quat to,
                                   float duration, CompletionCallback OnComplete = {});

    // A colour fade of any target, written through `SetColor(T&, Rgba)`:
    //   ColorTween<&SetLabelColor>(label, from, to, 0.5f, done);
    // The sprite, image and label fades are one-line wrappers over it.
    template <auto SetColor, std::derived_from<eng::Object> T>
    static TweenHandle ColorTween(T* tweenable, eng::Rgba from, eng::Rgba to, float duration,
                                  CompletionCallback OnComplete = {}) {
        static_assert(std::is_invocable_v<decltype(SetColor), T&, eng::Rgba>);
        return StartTween(tweenable, TweenKind::Written, &WriteColor<T, SetColor>, Pack(from),
                          Pack(to), duration, std::move(OnComplete));
    }
    static TweenHandle ColorTweenSprite(eng::SpriteRenderer* tweenable, eng::Rgba from,
                                        eng::Rgba to, float duration,
                                        CompletionCallback OnComplete = {});
    static TweenHandle ColorTweenImage(eng::ui::Image* tweenable, eng::Rgba from, eng::Rgba to,
                                       float duration, CompletionCallback OnComplete = {});
    static TweenHandle ColorTweenText(eng::ui::Text* tweenable, eng::Rgba from, eng::Rgba to,
                                      float duration, CompletionCallback OnComplete = {});

    // Stops a tween or delay that still runs: its target is not written again, its callback is
    // not called and its runner goes back to the pool. A handle that has ended does nothing.
    static void Stop(const TweenHandle& handle);

    // Calls back after `duration` game seconds; never inside the call, even for 0.
    static TweenHandle DelayedAction(float duration, CompletionCallback OnComplete = {});
    // Calls back after `framesToWait` ends of frame; 0 or less calls back inside the call.
    static TweenHandle DelayedFramesAction(int32_t framesToWait,
                                           CompletionCallback OnComplete = {});

    // Runs a fresh step from `action` `repeatCount` times in a row on the caller's `tweener`
    // (on the pooled runner when none is given or it cannot host sequences), then frees the
    // pooled runner and calls back. A step host that goes away ends the repetitions early,
    // with the callback. `tweenable` is the target the steps work on; the steps reach it
    // themselves.
    using StepFactory = std::function<eng::Sequence()>;
    static void RepeatAction(SequenceHost* tweener, eng::Transform* tweenable, StepFactory action,
                             int32_t repeatCount, CompletionCallback OnComplete = {});

    // Shows `frames` on the target through `SetSprite(T&, const SpriteFrame&)`, one per frame in
    // order, then calls back on the frame after the last one. Runs on the caller's `tweener` (left
    // as it is), or on a pooled runner that is freed at the end when none is given or it cannot
    // host sequences.
    using SpriteFrame = std::shared_ptr<const eng::Sprite>;
    template <auto SetSprite, std::derived_from<eng::Object> T>
    static void SpriteAnimation(SequenceHost* tweener, T* tweenable,
                                std::vector<SpriteFrame> frames,
                                CompletionCallback OnComplete = {}) {
        static_assert(std::is_invocable_v<decltype(SetSprite), T&, const SpriteFrame&>);
        StartSpriteAnimation(tweener, tweenable, &WriteSprite<T, SetSprite>, std::move(frames),
                             std::move(OnComplete));
    }
    static void SpriteAnimation(SequenceHost* tweener, eng::SpriteRenderer* tweenable,
                                std::vector<SpriteFrame> frames,
                                CompletionCallback OnComplete = {});

  private:
    // What a tween writes, with the target's type erased: values are packed in four floats
    // (Vec3 leaves the last at 0). Transforms are written by the step itself; anything else
    // through its writer, with a linear blend.
    using TweenValue = std::array<float, 4>;
    using TweenWriter = void (*)(eng::Object&, const TweenValue&);
    enum class TweenKind : uint8_t { Position, Scale, Rotation, Written, Ended };
    using SpriteWriter = void (*)(eng::Object&, const SpriteFrame&);

    template <class T, auto SetColor>
    static void WriteColor(eng::Object& o, const TweenValue& v) {
        SetColor(static_cast<T&>(o), eng::Rgba(v[0], v[1], v[2], v[3]));
    }
    template <class T, auto SetSprite>
    static void WriteSprite(eng::Object& o, const SpriteFrame& sprite) {
        SetSprite(static_cast<T&>(o), sprite);
    }
    static TweenValue Pack(eng::Vec3 v) { return {v.x, v.y, v.z, 0}; }
    static TweenValue Pack(eng::Quat q) { return {q.x, q.y, q.z, q.w}; }
    static TweenValue Pack(eng::Rgba c) { return {c.r, c.g, c.b, c.a}; }

    // A free runner, hidden, under the container; made when none is free.
    SequenceHost* GetPooledObject();

    // Runners that have gone free, the first made on top; each runner puts itself here when
    // it is hidden, so taking one scans nothing. Shared with the runners, which may outlive
    // this utility.
    struct FreeRunners;
    class PooledRunner;
    std::shared_ptr<FreeRunners> free_;
    uint64_t madeRunners_ = 0;

    // A running tween as the frame's step sees it, read and written every frame: as small as
    // a hand-written blend's record, so that a thousand of them stay in the first-level cache.
    // Records stay in start order (so in id order) and move only when the ended ones are swept
    // out. The fourth value (a rotation's w, a colour's alpha) is cold: moves and scales, the
    // most of them, have none.
    struct HotTween {
        // Null once the target is gone (or when it never was): the timing goes on unwritten.
        eng::Object* target = nullptr;
        float from[3] = {}, to[3] = {};
        float elapsed = 0;
        float duration = 0;
    };
    // The rest of it, parallel to the hot records: read when it starts, ends or is stopped,
    // and by the steps of rotations and colour fades.
    struct ColdTween {
        uint64_t id = 0;
        eng::ObjectId targetId;
        float fromW = 0, toW = 0;
        TweenWriter write = nullptr;  // TweenKind::Written only
        eng::Ref<SequenceHost> runner;
        CompletionCallback OnComplete;
    };
    std::vector<HotTween> hot_;
    std::vector<TweenKind> kinds_;  // TweenKind::Ended: skipped until swept out
    std::vector<ColdTween> cold_;
    // Tweens are stepped from the frame after their start: those started in `freshFrame_`
    // are the records from `freshFrom_` on.
    int64_t freshFrame_ = -1;
    size_t freshFrom_ = 0;
    size_t ended_ = 0;                  // ended records not yet swept out
    uint64_t seenDeaths_ = 0;           // watched deaths when the targets were last checked
    std::vector<uint64_t> stopsTaken_;  // scratch for the runners' stop notes
    uint64_t lastTween_ = 0;
    eng::Scheduler* stepsOn_ = nullptr;  // where the step is installed
    int step_ = 0;
    void StepTweens(int64_t frame, float dt);
    // Brings the records up to date with runners hidden or destroyed and targets deleted since
    // the last look: both are rare, so a steady frame only reads two counters.
    void CatchUp();
    void TakeStops();
    void ForgetGoneTargets();
    void StepOther(size_t index, float f);
    void Finish(size_t index);
    void End(size_t index);
    void SweepEnded();
    TweenValue From(size_t index) const;
    TweenValue To(size_t index) const;
    static void Write(TweenKind kind, TweenWriter write, eng::Object& target, const TweenValue& v);
    // The value a tween shows at fraction `f` of its time.
    static TweenValue Blend(TweenKind kind, const TweenValue& a, const TweenValue& b, float f);
    friend struct TweenHandle;
    uint64_t seenDestroys_ = 0;  // the scene's destroy requests when the pool was last pruned

    // Takes a runner from the shared pool and marks it busy.
    static SequenceHost* TakeRunner();
    // Starts `seq` on a runner; frees the runner again if the start is refused.
    static TweenHandle Run(SequenceHost* tweener, eng::Sequence seq);
    static bool CanHost(const SequenceHost* host);
    static void Release(const eng::Ref<SequenceHost>& tweener);

    static TweenHandle StartTween(eng::Object* tweenable, TweenKind kind, TweenWriter write,
                                  TweenValue from, TweenValue to, float duration,
                                  CompletionCallback OnComplete);
    static void StartSpriteAnimation(SequenceHost* tweener, eng::Object* tweenable,
                                     SpriteWriter write, std::vector<SpriteFrame> frames,
                                     CompletionCallback OnComplete);

    // Every sequence is a plain function in the .cpp: clang 14 cannot assemble coroutines
    // emitted inline (template instances) under the undefined-behaviour sanitizer.
    static eng::Sequence DelayedActionCo(eng::Ref<SequenceHost> tweener, float duration,
                                         CompletionCallback OnComplete);
    static eng::Sequence DelayedFramesActionCo(eng::Ref<SequenceHost> tweener, int32_t framesToWait,
                                               CompletionCallback OnComplete);
    // `tweener` hosts the steps; `pooled` is the runner this sequence runs on and frees.
    static eng::Sequence RepeatActionCo(eng::Ref<SequenceHost> tweener,
                                        eng::Ref<SequenceHost> pooled, StepFactory action,
                                        int32_t repeatCount, CompletionCallback OnComplete);
    // `pooled` is freed at the end when the frames run on a runner taken from the pool.
    static eng::Sequence SpriteAnimationCo(eng::Ref<SequenceHost> pooled,
                                           eng::Ref<eng::Object> tweenable, SpriteWriter write,
                                           std::vector<SpriteFrame> frames,
                                           CompletionCallback OnComplete);

    // Used only while no engine runs (tools without a world).
    static std::unique_ptr<TweenUtility> sharedUtility;
};
