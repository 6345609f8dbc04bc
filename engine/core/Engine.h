#pragma once
// The engine: scene, scheduler, time, input and services, stepped one frame at a time in a
// fixed order:
//   1. input filters, input snapshot and time; Poll hooks (services deliver finished work here)
//   2. OnStarted on behaviours not started yet
//   3. each active, enabled behaviour's per-frame step, in creation order
//   4. resume sequences whose wait is over; then LateStep hooks (animation, particles)
//   5. Render hooks (windowed front end)
//   6. resume end-of-frame waits
//   7. deferred destroys; EndFrame hooks
// Front ends (window, headless runner) and tests drive it with Frame(dt, input).
//
// Everything an engine's objects share lives in the engine (its context: the object registry,
// the live lists, the counters), so engines in one process keep apart. One of them is the
// current engine, which static access (Time, Input, services, Ref<T>) asks: the newest one, or
// the one made current; an engine is current while it runs a frame and while it ends.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sched/Scheduler.h"

namespace eng {

enum class FramePhase { Poll, LateStep, Render, EndFrame };

struct EngineConfig {
    PlatformKind platform = PlatformKind::Desktop;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();
    // This engine answers Current() until another is made current or this one ends (then the
    // newest of those left does).
    void MakeCurrent();
    // Makes an engine current for a block and puts the one before back after it.
    class Scope {
      public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Engine* previous_;
        uint32_t previousSerial_;
    };

    void Frame(float dt, const InputFrame& input);

    EngineContext& context() { return context_; }
    const EngineContext& context() const { return context_; }
    Scene& scene() { return scene_; }
    Scheduler& scheduler() { return scheduler_; }
    const TimeState& time() const { return time_; }
    const InputState& input() const { return input_; }
    const EngineConfig& config() const { return config_; }
    void SetPlatform(PlatformKind kind) { config_.platform = kind; }
    // The screen size seen before the first frame; front ends set it before building the scene.
    void SetScreenSize(int width, int height) { input_.SetScreen(width, height); }

    using Hook = std::function<void()>;
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

    // The front end's input passes through these, in the order added, before the frame sees
    // it: a platform layer drawn over the game (a full-screen ad) takes what lands on it.
    using InputFilter = std::function<void(InputFrame&)>;
    int AddInputFilter(InputFilter filter);
    void RemoveInputFilter(int id);

    // Services by type: the front end provides them, behaviours look them up.
    template <class T>
    void Provide(std::shared_ptr<T> service) {
        const std::type_index type(typeid(T));
        services_[type] = std::move(service);
        std::erase(standIns_, type);  // provided for real now, if a stand-in was taken before
    }
    template <class T>
    T* Service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // The services a front end is expected to provide. Once its set-up is done it calls
    // CheckServices, which logs one line for each that nobody provided (the game would run on
    // its offline stand-in) and returns how many. Tests and tools that want the stand-ins say
    // so with UseOfflineStandIns; otherwise a stand-in taken at first use is logged too.
    template <class T>
    void ExpectService() {
        ExpectService(std::type_index(typeid(T)));
    }
    void ExpectService(std::type_index type);
    const std::vector<std::type_index>& ExpectedServices() const { return expected_; }
    size_t CheckServices();
    void UseOfflineStandIns(bool use = true) { offlineStandIns_ = use; }
    bool UsesOfflineStandIns() const { return offlineStandIns_; }
    // Called by CurrentService once it provided a stand-in for `type`: logs it (once) when it
    // stands in for a service a front end should have provided, unless stand-ins were chosen.
    // `fallback` says the type has an offline stand-in of its own (not just a default one).
    // `where` is the asking function (GS_CALLER), which the line names.
    void NoteStandIn(std::type_index type, bool fallback, std::string_view where);
    // "eng::SettingsStore": the readable name of a type, for log lines.
    static std::string TypeName(std::type_index type);

    // Ends the frame loop after the current frame (quit).
    void RequestQuit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    bool QuitRequested() const { return quitRequested_; }
    int ExitCode() const { return exitCode_; }

  private:
    static void SetCurrent(Engine* engine);
    void RunHooks(FramePhase phase);
    bool Expected(std::type_index type) const;
    void ReportMissing(std::type_index type, std::string_view where);

    // First, so that it outlives every object of the scene and the scheduler's sequences.
    EngineContext context_;
    EngineConfig config_;
    Scheduler scheduler_;
    Scene scene_;
    TimeState time_;
    InputState input_;
    struct HookEntry {
        int id;
        FramePhase phase;
        Hook fn;
    };
    std::vector<HookEntry> hooks_;
    int nextHook_ = 0;
    struct FilterEntry {
        int id;
        InputFilter fn;
    };
    std::vector<FilterEntry> inputFilters_;
    InputFrame filtered_;  // reused, so a steady frame allocates nothing
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::type_index> expected_, standIns_, reported_;
    bool offlineStandIns_ = false;
    // The live engines, oldest to newest, for Current() to fall back on.
    Engine* older_ = nullptr;
    Engine* newer_ = nullptr;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace eng
