#include "engine/core/Engine.h"

#include "engine/core/Check.h"
#include "engine/core/Trace.h"

namespace eng {

namespace {
Engine* gEngine = nullptr;
}

Engine::Engine(EngineConfig config) : config_(config) {
    previous_ = gEngine;
    gEngine = this;
    scheduler_.MakeCurrent();
    Trace::SetClock(0, 0);
}

Engine::~Engine() {
    // Behaviours' destruction calls may still use the scheduler and services.
    scene_.Clear();
    scheduler_.StopAll();
    services_.clear();
    gEngine = previous_;
    if (previous_) previous_->scheduler_.MakeCurrent();
}

Engine& Engine::Current() {
    GS_CHECK(gEngine && "no engine");
    return *gEngine;
}
Engine* Engine::CurrentOrNull() {
    return gEngine;
}

int Engine::AddHook(FramePhase phase, Hook hook) {
    int id = ++nextHook_;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

int Engine::AddInputFilter(InputFilter filter) {
    int id = ++nextHook_;
    inputFilters_.push_back({id, std::move(filter)});
    return id;
}

void Engine::RemoveInputFilter(int id) {
    std::erase_if(inputFilters_, [id](const FilterEntry& f) { return f.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) hooks_[i].fn();
}

void Engine::Frame(float dt, const InputFrame& input) {
    // 1. Input and time.
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    Trace::SetClock(time_.frameCount, time_.time);
    if (inputFilters_.empty()) {
        input_.Begin(input);
    } else {
        filtered_ = input;
        for (size_t i = 0; i < inputFilters_.size(); ++i)
            inputFilters_[i].fn(filtered_);
        input_.Begin(filtered_);
    }
    scheduler_.BeginFrame(time_.frameCount, time_.time, dt);
    RunHooks(FramePhase::Poll);
    // 2. First starts.
    scene_.RunStarts();
    // 3. Per-frame steps.
    scene_.RunSteps();
    // 4. Sequences whose wait is over.
    scheduler_.ResumeWaiting();
    RunHooks(FramePhase::LateStep);
    // 5. Render.
    RunHooks(FramePhase::Render);
    // 6. End of frame.
    scheduler_.ResumeEndOfFrame();
    // 7. Deferred destroys.
    scene_.ApplyDestroys();
    RunHooks(FramePhase::EndFrame);
}

// ---- static access ----

namespace Time {
float deltaTime() {
    return Engine::Current().time().deltaTime;
}
float time() {
    return static_cast<float>(Engine::Current().time().time);
}
double timeAsDouble() {
    return Engine::Current().time().time;
}
int64_t frameCount() {
    return Engine::Current().time().frameCount;
}
}  // namespace Time

namespace Input {
const InputState& State() {
    return Engine::Current().input();
}
}  // namespace Input

namespace Platform {
PlatformKind Kind() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->config().platform : PlatformKind::Desktop;
}
}  // namespace Platform

}  // namespace eng
