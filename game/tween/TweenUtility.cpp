#include "game/tween/TweenUtility.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

std::unique_ptr<TweenUtility> TweenUtility::sharedUtility;

TweenUtility::~TweenUtility() {
    if (stepsOn_) stepsOn_->RemovePassStep(step_);
}

TweenUtility& TweenUtility::SharedUtility() {
    if (eng::Engine* engine = eng::Engine::CurrentOrNull()) {
        if (TweenUtility* u = engine->Service<TweenUtility>()) return *u;
        auto made = std::make_shared<TweenUtility>();
        engine->Provide<TweenUtility>(made);
        return *made;
    }
    if (!sharedUtility) sharedUtility = std::make_unique<TweenUtility>();
    return *sharedUtility;
}

void TweenUtility::SetSharedUtility(std::unique_ptr<TweenUtility> utility) {
    if (eng::Engine* engine = eng::Engine::CurrentOrNull()) {
        engine->Provide<TweenUtility>(std::shared_ptr<TweenUtility>(std::move(utility)));
        return;
    }
    sharedUtility = std::move(utility);
}

// ---- pool ---------------------------------------------------------------------------------

struct TweenUtility::FreeRunners {
    struct Entry {
        uint64_t order;
        eng::Ref<SequenceHost> runner;
    };
    std::vector<Entry> heap;  // min-heap on creation order
    // Tweens whose runner was hidden or destroyed while they ran; the next step ends them.
    std::vector<uint64_t> stopped;
    static bool Later(const Entry& a, const Entry& b) { return a.order > b.order; }
};

// A pooled runner: a plain sequence host that hands itself back to its pool when hidden.
class TweenUtility::PooledRunner final : public SequenceHost {
  public:
    std::weak_ptr<FreeRunners> pool;
    uint64_t order = 0;
    bool queued = false;
    uint64_t tween = 0;  // the running tween's record; 0: none

  protected:
    void OnDisabled() override {
        // Hidden or destroyed: its tween ends without a callback.
        auto p = pool.lock();
        if (p && tween != 0) p->stopped.push_back(tween);
        tween = 0;
        if (!p || queued) return;
        queued = true;
        p->heap.push_back({order, this});
        std::push_heap(p->heap.begin(), p->heap.end(), &FreeRunners::Later);
    }
};

SequenceHost* TweenUtility::GetPooledObject() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) {
        GS_LOG_HERE("no engine; nothing is run");
        return nullptr;
    }
    eng::Scene& scene = engine->scene();
    if (!free_) free_ = std::make_shared<FreeRunners>();

    // Marked for destruction counts as gone: it vanishes at the end of this frame, taking its
    // tweens along.
    eng::SceneObject* container = poolContainer.Get();
    if (container && (container->IsDestroying() || &container->scene() != &scene)) {
        container = nullptr;
    }
    if (container && !container->IsShownInTree()) {
        // Hiding the pool stopped every tween on it, so every runner is free again. The
        // container is shown again (and lifted to the root if a hidden parent still hides it)
        // so that a runner can run at all.
        for (auto& r : tweenerPool)
            if (SequenceHost* h = r.Get()) h->sceneObject().SetShown(false);
        container->SetShown(true);
        if (!container->IsShownInTree()) container->transform().SetParent(nullptr);
    }

    // Entries gone or going are dropped, but only looked for once something was destroyed.
    if (scene.DestroyRequests() != seenDestroys_) {
        seenDestroys_ = scene.DestroyRequests();
        std::erase_if(tweenerPool, [](const eng::Ref<SequenceHost>& r) {
            SequenceHost* h = r.Get();
            return !h || h->sceneObject().IsDestroying();
        });
    }

    auto& heap = free_->heap;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), &FreeRunners::Later);
        eng::Ref<SequenceHost> ref = heap.back().runner;
        heap.pop_back();
        auto* h = static_cast<PooledRunner*>(ref.Get());
        if (!h) continue;
        h->queued = false;
        eng::SceneObject& go = h->sceneObject();
        // A runner of another engine's scene (tests run several) is not ours to use.
        if (go.IsDestroying() || &go.scene() != &scene || go.IsShownInTree()) continue;
        return h;
    }

    if (!container) {
        container = scene.CreateObject("TweenerPool");
        poolContainer = container;
    }
    eng::SceneObject* go = scene.CreateObject("Tweener", &container->transform());
    // Hidden before the host is attached, so that it is created on its first use.
    go->SetShown(false);
    auto* host = go->Add<PooledRunner>();
    host->pool = free_;
    host->order = madeRunners_++;
    tweenerPool.emplace_back(host);
    return host;
}

SequenceHost* TweenUtility::TakeRunner() {
    SequenceHost* tweener = SharedUtility().GetPooledObject();
    if (tweener) tweener->sceneObject().SetShown(true);
    return tweener;
}

TweenHandle TweenUtility::Run(SequenceHost* tweener, eng::Sequence seq) {
    eng::SequenceRef ref = tweener->StartSequence(std::move(seq));
    // Refused (the runner could not host it): do not leave the runner marked busy.
    if (ref == eng::SequenceRef{}) tweener->sceneObject().SetShown(false);
    return {tweener, ref};
}

bool TweenHandle::IsRunning() const {
    SequenceHost* h = tweener.Get();
    if (!h) return false;
    if (tween) return static_cast<const TweenUtility::PooledRunner*>(h)->tween == tween;
    return sequence.IsRunning();
}

void TweenUtility::Stop(const TweenHandle& handle) {
    if (!handle.IsRunning()) return;
    if (handle.tween) {
        // Its record is dropped by the next step, which finds the runner no longer its own.
        Release(handle.tweener);
        return;
    }
    SequenceHost* tweener = handle.tweener.Get();
    tweener->StopSequence(handle.sequence);
    // Stopped from inside its own callback the tween has already freed its runner, which may
    // be running the next tween by now; a runner is freed only once nothing runs on it.
    if (tweener->SequenceCount() == 0) Release(tweener);
}

bool TweenUtility::CanHost(const SequenceHost* host) {
    if (!host) return false;
    const eng::SceneObject& go = host->sceneObject();
    return go.IsBorn() && go.IsShownInTree() && !go.IsDestroying();
}

void TweenUtility::Release(const eng::Ref<SequenceHost>& tweener) {
    if (SequenceHost* h = tweener.Get()) h->sceneObject().SetShown(false);
}

// ---- tweens -------------------------------------------------------------------------------

namespace {
using Value = std::array<float, 4>;
Value Lerp(const Value& a, const Value& b, float f) {
    return {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f,
            a[3] + (b[3] - a[3]) * f};
}
eng::Transform& AsTransform(eng::Object& o) {
    return static_cast<eng::Transform&>(o);
}
}  // namespace

void TweenUtility::Write(TweenKind kind, TweenWriter write, eng::Object& target,
                         const TweenValue& v) {
    switch (kind) {
        case TweenKind::Position:
            AsTransform(target).localPosition = {v[0], v[1], v[2]};
            break;
        case TweenKind::Scale:
            AsTransform(target).localScale = {v[0], v[1], v[2]};
            break;
        case TweenKind::Rotation:
            AsTransform(target).localRotation = {v[0], v[1], v[2], v[3]};
            break;
        case TweenKind::Written:
            write(target, v);
            break;
        case TweenKind::Ended:
            break;
    }
}

TweenUtility::TweenValue TweenUtility::Blend(TweenKind kind, const TweenValue& a,
                                             const TweenValue& b, float f) {
    if (kind != TweenKind::Rotation) return Lerp(a, b, f);
    return Pack(eng::Quat::Lerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, f));
}

TweenHandle TweenUtility::StartTween(eng::Object* tweenable, TweenKind kind, TweenWriter write,
                                     TweenValue from, TweenValue to, float duration,
                                     CompletionCallback OnComplete) {
    SequenceHost* tweener = TakeRunner();
    if (!tweener) return {};
    // A runner that cannot run anything is freed again, as a refused start was.
    if (!CanHost(tweener)) {
        Release(tweener);
        return {tweener, {}, 0};
    }
    auto* runner = static_cast<PooledRunner*>(tweener);
    TweenUtility& u = SharedUtility();
    eng::Engine& engine = eng::Engine::Current();
    if (u.stepsOn_ != &engine.scheduler()) {
        if (u.stepsOn_) u.stepsOn_->RemovePassStep(u.step_);
        u.stepsOn_ = &engine.scheduler();
        u.step_ =
            u.stepsOn_->AddPassStep([&u](int64_t frame, float dt) { u.StepTweens(frame, dt); });
    }
    const uint64_t id = ++u.lastTween_;
    runner->tween = id;
    const eng::Ref<eng::Object> target = tweenable;
    // The first frame shows `from` (written inside the call), then the blend at 0.
    if (eng::Object* t = target.Get()) {
        Write(kind, write, *t, from);
        if (0 < duration) Write(kind, write, *t, Blend(kind, from, to, 0));
    }
    if (!(0 < duration)) {
        if (eng::Object* t = target.Get()) Write(kind, write, *t, to);
        runner->tween = 0;
        Release(tweener);
        if (OnComplete) OnComplete();
        return {tweener, {}, id};
    }
    // A writer that hid the runner has ended its own tween already.
    if (runner->tween != id) return {tweener, {}, id};
    eng::Object* t = target.Get();
    // The step reads the plain pointer; the target's death is what makes it look again.
    if (t) eng::Object::Watch(t->Id());
    const int64_t frame = engine.time().frameCount;
    if (u.freshFrame_ != frame) {
        u.freshFrame_ = frame;
        u.freshFrom_ = u.hot_.size();
    }
    u.hot_.push_back(HotTween{t, {from[0], from[1], from[2]}, {to[0], to[1], to[2]}, 0, duration});
    u.kinds_.push_back(kind);
    u.cold_.push_back(ColdTween{id, t ? t->Id() : eng::ObjectId{}, from[3], to[3], write, tweener,
                                std::move(OnComplete)});
    return {tweener, {}, id};
}

void TweenUtility::StepTweens(int64_t frame, float dt) {
    CatchUp();
    // Index walk over the records there were at the start, less those started in this frame:
    // a callback may start tweens (they wait for the next frame, and may move the records) or
    // stop some.
    const size_t n = freshFrame_ == frame ? freshFrom_ : hot_.size();
    // Taken again after anything that may start a tween.
    HotTween* hot = hot_.data();
    const TweenKind* kinds = kinds_.data();
    for (size_t i = 0; i < n; ++i) {
        const TweenKind kind = kinds[i];
        if (kind == TweenKind::Ended) continue;
        HotTween& h = hot[i];
        h.elapsed += dt;
        if (!(h.elapsed < h.duration)) {
            Finish(i);
        } else if (!h.target) {
            continue;
        } else if (kind == TweenKind::Position) {
            // Moves are most of them: the blend and the write inline, the same sums.
            const float f = h.elapsed / h.duration;
            AsTransform(*h.target).localPosition = {h.from[0] + (h.to[0] - h.from[0]) * f,
                                                    h.from[1] + (h.to[1] - h.from[1]) * f,
                                                    h.from[2] + (h.to[2] - h.from[2]) * f};
            continue;
        } else {
            StepOther(i, h.elapsed / h.duration);
        }
        CatchUp();
        hot = hot_.data();
        kinds = kinds_.data();
    }
    // Sweeping is a pass over every record, so it waits until a good share of them ended.
    if (ended_ != 0 && hot_.size() <= 4 * ended_) SweepEnded();
}

TweenUtility::TweenValue TweenUtility::From(size_t index) const {
    const HotTween& h = hot_[index];
    return {h.from[0], h.from[1], h.from[2], cold_[index].fromW};
}

TweenUtility::TweenValue TweenUtility::To(size_t index) const {
    const HotTween& h = hot_[index];
    return {h.to[0], h.to[1], h.to[2], cold_[index].toW};
}

void TweenUtility::StepOther(size_t index, float f) {
    const TweenKind kind = kinds_[index];
    // Any code may run in a writer: the record is not touched after it.
    Write(kind, cold_[index].write, *hot_[index].target, Blend(kind, From(index), To(index), f));
}

void TweenUtility::CatchUp() {
    if (!free_->stopped.empty()) TakeStops();
    if (eng::Object::WatchedDeaths() != seenDeaths_) ForgetGoneTargets();
}

void TweenUtility::End(size_t index) {
    kinds_[index] = TweenKind::Ended;
    ++ended_;
    // Dropped at once, as a stopped tween's callback always was; moved out first, since its
    // captures may start or stop tweens as they go.
    CompletionCallback dropped = std::move(cold_[index].OnComplete);
    cold_[index].OnComplete = {};
}

void TweenUtility::TakeStops() {
    // Swapped out first: ending a record drops its callback, whose captures may hide runners.
    stopsTaken_.clear();
    std::swap(stopsTaken_, free_->stopped);
    for (uint64_t id : stopsTaken_) {
        auto it = std::lower_bound(cold_.begin(), cold_.end(), id,
                                   [](const ColdTween& c, uint64_t v) { return c.id < v; });
        if (it == cold_.end() || it->id != id) continue;
        const auto index = static_cast<size_t>(it - cold_.begin());
        if (kinds_[index] != TweenKind::Ended) End(index);
    }
    stopsTaken_.clear();
}

void TweenUtility::ForgetGoneTargets() {
    seenDeaths_ = eng::Object::WatchedDeaths();
    for (size_t i = 0; i < hot_.size(); ++i)
        if (hot_[i].target && !eng::Object::IsAlive(cold_[i].targetId)) hot_[i].target = nullptr;
}

void TweenUtility::Finish(size_t index) {
    auto* runner = static_cast<PooledRunner*>(cold_[index].runner.Get());
    if (!runner || runner->tween != cold_[index].id) {  // gone without a word
        End(index);
        return;
    }
    const TweenKind kind = kinds_[index];
    kinds_[index] = TweenKind::Ended;
    ++ended_;
    if (eng::Object* target = hot_[index].target)
        Write(kind, cold_[index].write, *target, To(index));
    runner->tween = 0;
    // Taken out before the callback runs: it may start tweens, which grow the records.
    CompletionCallback callback = std::move(cold_[index].OnComplete);
    cold_[index].OnComplete = {};
    Release(runner);
    if (callback) callback();
}

void TweenUtility::SweepEnded() {
    size_t kept = 0;
    size_t keptBeforeFresh = 0;
    for (size_t i = 0; i < hot_.size(); ++i) {
        if (kinds_[i] == TweenKind::Ended) continue;
        if (kept != i) {
            hot_[kept] = hot_[i];
            kinds_[kept] = kinds_[i];
            cold_[kept] = std::move(cold_[i]);
        }
        if (i < freshFrom_) ++keptBeforeFresh;
        ++kept;
    }
    hot_.resize(kept);
    kinds_.resize(kept);
    cold_.resize(kept);
    freshFrom_ = keptBeforeFresh;
    ended_ = 0;
}

TweenHandle TweenUtility::MoveTween(eng::Transform* tweenable, eng::Vec3 from, eng::Vec3 to,
                                    float duration, CompletionCallback OnComplete) {
    return StartTween(tweenable, TweenKind::Position, nullptr, Pack(from), Pack(to), duration,
                      std::move(OnComplete));
}

TweenHandle TweenUtility::ScaleTween(eng::Transform* tweenable, eng::Vec3 from, eng::Vec3 to,
                                     float duration, CompletionCallback OnComplete) {
    return StartTween(tweenable, TweenKind::Scale, nullptr, Pack(from), Pack(to), duration,
                      std::move(OnComplete));
}

TweenHandle TweenUtility::RotateTween(eng::Transform* tweenable, eng::Quat from, eng::Quat to,
                                      float duration, CompletionCallback OnComplete) {
    return StartTween(tweenable, TweenKind::Rotation, nullptr, Pack(from), Pack(to), duration,
                      std::move(OnComplete));
}

// ---- widget colours and frames -----------------------------------------------------------

namespace {
void SetRendererColor(eng::SpriteRenderer& r, eng::Rgba c) {
    r.color = c;
}
void SetVisualColor(eng::ui::Visual& g, eng::Rgba c) {
    g.color = c;
}
void SetRendererSprite(eng::SpriteRenderer& r, const TweenUtility::SpriteFrame& s) {
    r.sprite = s;
}
}  // namespace

TweenHandle TweenUtility::ColorTweenSprite(eng::SpriteRenderer* tweenable, eng::Rgba from,
                                           eng::Rgba to, float duration,
                                           CompletionCallback OnComplete) {
    return ColorTween<&SetRendererColor>(tweenable, from, to, duration, std::move(OnComplete));
}

TweenHandle TweenUtility::ColorTweenImage(eng::ui::Image* tweenable, eng::Rgba from, eng::Rgba to,
                                          float duration, CompletionCallback OnComplete) {
    return ColorTween<&SetVisualColor>(tweenable, from, to, duration, std::move(OnComplete));
}

TweenHandle TweenUtility::ColorTweenText(eng::ui::Text* tweenable, eng::Rgba from, eng::Rgba to,
                                         float duration, CompletionCallback OnComplete) {
    return ColorTween<&SetVisualColor>(tweenable, from, to, duration, std::move(OnComplete));
}

void TweenUtility::SpriteAnimation(SequenceHost* tweener, eng::SpriteRenderer* tweenable,
                                   std::vector<SpriteFrame> frames, CompletionCallback OnComplete) {
    SpriteAnimation<&SetRendererSprite>(tweener, tweenable, std::move(frames),
                                        std::move(OnComplete));
}

// ---- delays -------------------------------------------------------------------------------

eng::Sequence TweenUtility::DelayedActionCo(eng::Ref<SequenceHost> tweener, float duration,
                                            CompletionCallback OnComplete) {
    co_await eng::Seconds{duration};
    Release(tweener);
    if (OnComplete) OnComplete();
}

TweenHandle TweenUtility::DelayedAction(float duration, CompletionCallback OnComplete) {
    // A NaN deadline would break the ordering of every timed wait; treat it as no delay.
    if (std::isnan(duration)) duration = 0;
    SequenceHost* tweener = TakeRunner();
    if (!tweener) return {};
    return Run(tweener, DelayedActionCo(tweener, duration, std::move(OnComplete)));
}

eng::Sequence TweenUtility::DelayedFramesActionCo(eng::Ref<SequenceHost> tweener,
                                                  int32_t framesToWait,
                                                  CompletionCallback OnComplete) {
    for (int32_t i = 0; i < framesToWait; ++i)
        co_await eng::EndOfFrame{};
    Release(tweener);
    if (OnComplete) OnComplete();
}

TweenHandle TweenUtility::DelayedFramesAction(int32_t framesToWait, CompletionCallback OnComplete) {
    SequenceHost* tweener = TakeRunner();
    if (!tweener) return {};
    return Run(tweener, DelayedFramesActionCo(tweener, framesToWait, std::move(OnComplete)));
}

// ---- repeat -------------------------------------------------------------------------------

eng::Sequence TweenUtility::RepeatActionCo(eng::Ref<SequenceHost> tweener,
                                           eng::Ref<SequenceHost> pooled, StepFactory action,
                                           int32_t repeatCount, CompletionCallback OnComplete) {
    for (int32_t count = 0; count < repeatCount && action; ++count) {
        SequenceHost* host = tweener.Get();
        if (!CanHost(host)) break;
        eng::SequenceRef step = host->StartSequence(action());
        if (step == eng::SequenceRef{}) break;
        co_await step;
    }
    Release(pooled);
    if (OnComplete) OnComplete();
}

void TweenUtility::RepeatAction(SequenceHost* tweener, eng::Transform* /*tweenable*/,
                                StepFactory action, int32_t repeatCount,
                                CompletionCallback OnComplete) {
    SequenceHost* pooled = TakeRunner();
    if (!pooled) return;
    SequenceHost* stepHost = CanHost(tweener) ? tweener : pooled;
    Run(pooled,
        RepeatActionCo(stepHost, pooled, std::move(action), repeatCount, std::move(OnComplete)));
}

// ---- frame animation ----------------------------------------------------------------------

eng::Sequence TweenUtility::SpriteAnimationCo(eng::Ref<SequenceHost> pooled,
                                              eng::Ref<eng::Object> tweenable, SpriteWriter write,
                                              std::vector<SpriteFrame> frames,
                                              CompletionCallback OnComplete) {
    for (const SpriteFrame& sprite : frames) {
        if (eng::Object* target = tweenable.Get()) write(*target, sprite);
        co_await eng::NextFrame{};
    }
    Release(pooled);
    if (OnComplete) OnComplete();
}

void TweenUtility::StartSpriteAnimation(SequenceHost* tweener, eng::Object* tweenable,
                                        SpriteWriter write, std::vector<SpriteFrame> frames,
                                        CompletionCallback OnComplete) {
    if (CanHost(tweener)) {
        // The caller's runner is the caller's to free.
        tweener->StartSequence(
            SpriteAnimationCo(nullptr, tweenable, write, std::move(frames), std::move(OnComplete)));
        return;
    }
    SequenceHost* pooled = TakeRunner();
    if (!pooled) return;
    Run(pooled,
        SpriteAnimationCo(pooled, tweenable, write, std::move(frames), std::move(OnComplete)));
}
