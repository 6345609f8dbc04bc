#include "engine/core/Engine.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// The newest live engine (the end of the list of live engines), which becomes current when
// the current one ends. A pointer only: every engine's state is its own.
Engine* gNewest = nullptr;

bool Contains(const std::vector<std::type_index>& v, std::type_index t) {
    return std::find(v.begin(), v.end(), t) != v.end();
}
}  // namespace

Engine::Engine(EngineConfig config)
    : context_(*this), config_(config), scheduler_(context_.Serial()), scene_(context_) {
    older_ = gNewest;
    if (older_) older_->newer_ = this;
    gNewest = this;
    SetCurrent(this);
}

Engine::~Engine() {
    {
        // Behaviours' destruction calls may still use the scheduler, the services and handles
        // of this engine, whichever engine was current.
        Scope self(*this);
        scene_.Clear();
        scheduler_.StopAll();
        services_.clear();
    }
    if (older_) older_->newer_ = newer_;
    if (newer_) newer_->older_ = older_;
    if (gNewest == this) gNewest = older_;
    if (CurrentOrNull() == this) SetCurrent(gNewest);
}

Engine& Engine::Current() {
    Engine* e = CurrentOrNull();
    GS_CHECK(e && "no engine");
    return *e;
}
Engine* Engine::CurrentOrNull() {
    EngineContext* c = EngineContext::current_;
    return c ? c->owner_ : nullptr;
}
void Engine::SetCurrent(Engine* engine) {
    EngineContext::current_ = engine ? &engine->context_ : nullptr;
}
void Engine::MakeCurrent() {
    SetCurrent(this);
}

Engine::Scope::Scope(Engine& engine)
    : previous_(CurrentOrNull()), previousSerial_(previous_ ? previous_->context().Serial() : 0) {
    SetCurrent(&engine);
}

Engine::Scope::~Scope() {
    // The engine current before may have ended inside the block (its address perhaps taken by
    // a new one): then the newest live engine is current, as after any engine ends.
    Engine* back = nullptr;
    for (Engine* e = gNewest; e; e = e->older_)
        if (e == previous_ && e->context().Serial() == previousSerial_) back = e;
    SetCurrent(back ? back : gNewest);
}

int Engine::AddHook(FramePhase phase, Hook hook) {
    // Hooks and input filters draw on one counter that starts at 1, so an id names one or the
    // other and 0 is not handed out.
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
    // Whatever engine was current, this frame's behaviours, hooks and handles work in this one.
    Scope self(*this);
    // 1. Input and time.
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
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

// ---- services a front end provides ----

void Engine::ExpectService(std::type_index type) {
    if (!Contains(expected_, type)) expected_.push_back(type);
}

bool Engine::Expected(std::type_index type) const {
    return Contains(expected_, type);
}

void Engine::ReportMissing(std::type_index type, std::string_view where) {
    if (Contains(reported_, type)) return;
    reported_.push_back(type);
    Log(std::string(where) + "(): no " + TypeName(type) +
        " was provided by the front end; using its offline stand-in");
}

size_t Engine::CheckServices() {
    size_t missing = 0;
    for (std::type_index type : expected_) {
        // A stand-in taken at first use is as missing as one nobody asked for yet.
        if (services_.count(type) && !Contains(standIns_, type)) continue;
        ++missing;
        if (!offlineStandIns_) ReportMissing(type, GS_CALLER);
    }
    return missing;
}

void Engine::NoteStandIn(std::type_index type, bool fallback, std::string_view where) {
    if (!Contains(standIns_, type)) standIns_.push_back(type);
    if (offlineStandIns_ || !(fallback || Expected(type))) return;
    ReportMissing(type, where);
}

std::string Engine::TypeName(std::type_index type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

// ---- static access ----

namespace Time {
float deltaTime() {
    return Engine::Current().time().deltaTime;
}
float time() {
    // Narrowed from double: past 262144 seconds a float moves in steps of 1/32 s, so long runs
    // need timeAsDouble().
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
    // Unlike Time and Input, this can be asked with no engine alive.
    Engine* e = Engine::CurrentOrNull();
    return e ? e->config().platform : PlatformKind::Desktop;
}
}  // namespace Platform

}  // namespace eng
