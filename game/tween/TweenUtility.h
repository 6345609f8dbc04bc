#pragma once
// The one place where timed changes run: moves, scales, turns and colour fades of a target,
// and callbacks after a delay. Each operation takes a free runner ("Tweener", a SequenceHost
// under "TweenerPool") from the pool, runs one sequence on it and frees it by deactivating it
// when the sequence ends. A runner is free exactly when its object is inactive.
//
// A target that is destroyed while its tween runs is simply no longer written: the tween keeps
// its timing and still frees its runner and calls back at the end, so a flow waiting on it
// carries on. A runner destroyed or hidden from outside ends its tween without a callback.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/sched/Sequence.h"
#include "game/core/Callbacks.h"
#include "game/tween/SequenceHost.h"

namespace eng {
class Sprite;
class SpriteRenderer;
class Image;
class Text;
}  // namespace eng

class TweenUtility {
  public:
    // Parent of every runner; made again when destroyed.
    eng::Ref<eng::GameObject> poolContainer;
    // Every runner ever made, in creation order (destroyed ones are dropped when met).
    std::vector<eng::Ref<SequenceHost>> tweenerPool;

    // Made on first read; lives to the end of the program.
    static TweenUtility& SharedUtility();
    // Replaces the shared instance (null: a fresh one is made on the next read).
    static void SetSharedUtility(std::unique_ptr<TweenUtility> utility);

    // Local position, scale and rotation of a transform from `from` to `to` over `duration`
    // game seconds. The first frame shows `from`, the last exactly `to`; a duration of 0 or
    // less finishes inside the call.
    static void MoveTween(eng::Transform* tweenable, eng::Vec3 from, eng::Vec3 to, float duration,
                          CompletionCallback OnComplete = {});
    static void ScaleTween(eng::Transform* tweenable, eng::Vec3 from, eng::Vec3 to, float duration,
                           CompletionCallback OnComplete = {});
    static void RotateTween(eng::Transform* tweenable, eng::Quat from, eng::Quat to, float duration,
                            CompletionCallback OnComplete = {});

    // A colour fade of any target, written through `setColor`. The widget fades below are
    // one-line wrappers over it.
    template <class T>
    using ColorSetter = void (*)(T&, eng::Rgba);
    template <std::derived_from<eng::Object> T>
    static void ColorTween(T* tweenable, ColorSetter<T> setColor, eng::Rgba from, eng::Rgba to,
                           float duration, CompletionCallback OnComplete = {}) {
        SequenceHost* tweener = TakeRunner();
        if (!tweener) return;
        Run(tweener, ValueTweenCo<T, eng::Rgba>(tweener, tweenable, setColor, from, to, duration,
                                                std::move(OnComplete)));
    }
    // Defined with the sprite renderer, UI image and text label.
    static void ColorTweenSprite(eng::SpriteRenderer* tweenable, eng::Rgba from, eng::Rgba to,
                                 float duration, CompletionCallback OnComplete = {});
    static void ColorTweenImage(eng::Image* tweenable, eng::Rgba from, eng::Rgba to, float duration,
                                CompletionCallback OnComplete = {});
    static void ColorTweenText(eng::Text* tweenable, eng::Rgba from, eng::Rgba to, float duration,
                               CompletionCallback OnComplete = {});

    // Calls back after `duration` game seconds; never inside the call, even for 0.
    static void DelayedAction(float duration, CompletionCallback OnComplete = {});
    // Calls back after `framesToWait` ends of frame; 0 or less calls back inside the call.
    static void DelayedFramesAction(int32_t framesToWait, CompletionCallback OnComplete = {});

    // Runs a fresh step from `action` `repeatCount` times in a row on the caller's `tweener`
    // (on the pooled runner when none is given or it cannot host sequences), then frees the
    // pooled runner and calls back. A step host that goes away ends the repetitions early,
    // with the callback. `tweenable` is the target the steps work on; the steps reach it
    // themselves.
    using StepFactory = std::function<eng::Sequence()>;
    static void RepeatAction(SequenceHost* tweener, eng::Transform* tweenable, StepFactory action,
                             int32_t repeatCount, CompletionCallback OnComplete = {});

    // Shows `frames` on the target one per frame, in order, then calls back on the frame after
    // the last one. Runs on the caller's `tweener` (left as it is), or on a pooled runner that
    // is freed at the end when none is given or it cannot host sequences.
    template <class T>
    using SpriteSetter = void (*)(T&, eng::Sprite*);
    template <std::derived_from<eng::Object> T>
    static void SpriteAnimation(SequenceHost* tweener, T* tweenable, SpriteSetter<T> setSprite,
                                std::vector<eng::Sprite*> frames,
                                CompletionCallback OnComplete = {}) {
        SequenceHost* pooled = nullptr;
        if (!CanHost(tweener)) {
            tweener = pooled = TakeRunner();
            if (!tweener) return;
        }
        Run(tweener, SpriteAnimationCo<T>(pooled, tweenable, setSprite, std::move(frames),
                                          std::move(OnComplete)));
    }
    // Defined with the sprite renderer.
    static void SpriteAnimation(SequenceHost* tweener, eng::SpriteRenderer* tweenable,
                                std::vector<eng::Sprite*> frames,
                                CompletionCallback OnComplete = {});

  private:
    // A free runner, inactive, under the container; made when none is free.
    SequenceHost* GetPooledObject();

    // Takes a runner from the shared pool and marks it busy.
    static SequenceHost* TakeRunner();
    // Starts `seq` on a runner; frees the runner again if the start is refused.
    static void Run(SequenceHost* tweener, eng::Sequence seq);
    static bool CanHost(const SequenceHost* host);
    static void Release(const eng::Ref<SequenceHost>& tweener);

    static eng::Vec3 Blend(eng::Vec3 a, eng::Vec3 b, float f) { return eng::Vec3::Lerp(a, b, f); }
    static eng::Quat Blend(eng::Quat a, eng::Quat b, float f) { return eng::Quat::Lerp(a, b, f); }
    static eng::Rgba Blend(eng::Rgba a, eng::Rgba b, float f) { return eng::Rgba::Lerp(a, b, f); }

    // The one tween sequence; the move, scale, rotate and colour builders differ only in the
    // value type and the property written.
    template <class T, class V>
    static eng::Sequence ValueTweenCo(eng::Ref<SequenceHost> tweener, eng::Ref<T> tweenable,
                                      void (*write)(T&, V), V from, V to, float duration,
                                      CompletionCallback OnComplete) {
        float t = 0;
        if (T* target = tweenable.Get()) write(*target, from);
        while (t < duration) {
            if (T* target = tweenable.Get()) write(*target, Blend(from, to, t / duration));
            co_await eng::NextFrame{};
            t += eng::Time::deltaTime();
        }
        if (T* target = tweenable.Get()) write(*target, to);
        Release(tweener);
        if (OnComplete) OnComplete();
    }

    template <class T>
    static eng::Sequence SpriteAnimationCo(eng::Ref<SequenceHost> pooled, eng::Ref<T> tweenable,
                                           SpriteSetter<T> setSprite,
                                           std::vector<eng::Sprite*> frames,
                                           CompletionCallback OnComplete) {
        for (eng::Sprite* sprite : frames) {
            if (T* target = tweenable.Get()) setSprite(*target, sprite);
            co_await eng::NextFrame{};
        }
        Release(pooled);
        if (OnComplete) OnComplete();
    }

    static eng::Sequence MoveTweenCo(SequenceHost* tweener, eng::Transform* tweenable,
                                     eng::Vec3 from, eng::Vec3 to, float duration,
                                     CompletionCallback OnComplete);
    static eng::Sequence ScaleTweenCo(SequenceHost* tweener, eng::Transform* tweenable,
                                      eng::Vec3 from, eng::Vec3 to, float duration,
                                      CompletionCallback OnComplete);
    static eng::Sequence RotateTweenCo(SequenceHost* tweener, eng::Transform* tweenable,
                                       eng::Quat from, eng::Quat to, float duration,
                                       CompletionCallback OnComplete);
    static eng::Sequence DelayedActionCo(eng::Ref<SequenceHost> tweener, float duration,
                                         CompletionCallback OnComplete);
    static eng::Sequence DelayedFramesActionCo(eng::Ref<SequenceHost> tweener, int32_t framesToWait,
                                               CompletionCallback OnComplete);
    // `tweener` hosts the steps; `pooled` is the runner this sequence runs on and frees.
    static eng::Sequence RepeatActionCo(eng::Ref<SequenceHost> tweener,
                                        eng::Ref<SequenceHost> pooled, StepFactory action,
                                        int32_t repeatCount, CompletionCallback OnComplete);

    static std::unique_ptr<TweenUtility> sharedUtility;
};
