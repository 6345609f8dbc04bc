#pragma once
// Runs sequences for the frame loop. One scheduler per engine: a sequence's waits go to the
// scheduler that started it, and Scheduler::Current() is the current engine's. Main thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sched/Sequence.h"

namespace eng {

class Behaviour;

// One running sequence as the list of running sequences shows it.
struct RunningSequence {
    enum class Wait : uint8_t { Running, NextFrame, EndOfFrame, Seconds, Sequence, External };
    std::string host;  // the host's object path from the scene root; empty without a host
    std::string name;  // as started (may be empty)
    Wait wait = Wait::Running;
    double secondsLeft = 0;  // Seconds: game time until it resumes
    std::string awaited;     // Sequence: "HOST: NAME" of the awaited one
    std::string external;    // External: the kind of wait ("http")
    std::string detail;      // External: what it waits for (the request's address)

    static const char* WaitName(Wait w);
};

class Scheduler {
  public:
    // `owner` is the serial of the engine it runs for: its handles carry it, so a handle of
    // another engine's scheduler is never taken for one of its own.
    explicit Scheduler(uint32_t owner);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The current engine's scheduler.
    static Scheduler& Current();
    static Scheduler* CurrentOrNull();

    // Starts `seq` on `host` (may be null for tests): registers it and runs its first step.
    SequenceRef Start(Behaviour* host, std::string_view name, Sequence seq);
    // Stops a sequence: its frame is destroyed and the rest is not run. A sequence that is
    // running right now (it stopped itself, or its host was hidden from inside it) ends when
    // it next suspends.
    void Stop(SequenceRef ref);
    void StopNamed(Behaviour* host, std::string_view name);
    void StopAllOn(Behaviour* host);
    void StopAll();

    bool IsRunning(SequenceRef ref) const;
    size_t RunningCount() const { return live_; }
    // Counts every resume, so a cache of what sequences may change can tell it is stale.
    uint64_t Resumes() const { return resumes_; }
    // Every running sequence, in slot order (for a stuck run to explain itself).
    std::vector<RunningSequence> List() const;
    // The list into the trace: one "sequences" line with the count, then one "sequence" line
    // each.
    void TraceList() const;

    // Frame steps (the engine calls these in its frame order).
    // `frame` is the frame number, `time` the accumulated game time including this frame, `dt`
    // its delta time (what a one-frame wait hands back).
    void BeginFrame(int64_t frame, double time, float dt = 0);
    void ResumeWaiting();  // one-frame, timed, awaited-sequence and external waits
    void ResumeEndOfFrame();

    // A step of its own in the resume pass, before the one-frame waits: what runs many plain
    // records a frame (tweens) steps them in one loop instead of resuming a sequence each.
    // It gets the frame's number and delta time.
    using PassStep = std::function<void(int64_t frame, float dt)>;
    int AddPassStep(PassStep step);
    void RemovePassStep(int id);

    // Wake a sequence suspended through ExternalWait; it resumes in the next resume step.
    void Wake(SequenceRef ref);

    // Used by the awaitables (one-frame waits push onto FrameWaits themselves).
    void WaitEndOfFrame(uint32_t slot);
    void WaitSeconds(uint32_t slot, float seconds);
    void WaitSequence(uint32_t slot, SequenceRef target);
    SequenceRef WaitExternal(uint32_t slot, const char* what, std::string_view detail);

  private:
    // Kept small: the resume pass walks these. The rest of a slot is in SlotInfo, and the
    // sequence's own state in its promise.
    struct Slot {
        Sequence::Handle handle;
        uint32_t generation = 1;
        bool inUse = false;
    };
    struct SlotInfo {
        Behaviour* host = nullptr;
        std::string name;
        std::vector<SequenceRef> waiters;  // sequences waiting for this one to end
        // What it waits for, for List(): the deadline, the awaited one, the outside wait.
        double deadline = 0;
        SequenceRef awaited;
        const char* external = nullptr;
        std::string_view detail;
    };
    struct FrameEntry {
        SequenceRef ref;
        int64_t frame;
    };
    struct TimedEntry {
        double deadline;
        uint64_t order;
        SequenceRef ref;
    };

    SequenceRef RefOf(uint32_t slot) const { return {slot, slots_[slot].generation, owner_}; }
    Sequence::promise_type& PromiseOf(uint32_t slot) const { return slots_[slot].handle.promise(); }
    bool Waiting(SequenceRef ref, SequenceWait kind) const;
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void PushTimed(const TimedEntry& e);
    TimedEntry PopTimed();

    uint32_t owner_;
    std::vector<Slot> slots_;
    std::vector<SlotInfo> info_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;

    FrameWaits nextFrame_, nextFrameSwap_;
    size_t olderWaits_ = 0;  // how many of nextFrame_'s waits were made before this frame
    std::vector<FrameEntry> endOfFrame_, endOfFrameSwap_;
    std::vector<TimedEntry> timedHeap_, timedStaging_;
    std::vector<SequenceRef> ready_;
    uint64_t timedOrder_ = 0;
    uint64_t resumes_ = 0;
    std::vector<std::pair<int, std::shared_ptr<PassStep>>> passSteps_;
    int nextPassStep_ = 0;
    bool walkingSteps_ = false;  // ResumeWaiting is running the pass steps
    bool removedWhileWalking_ = false;
    int64_t frame_ = 0;
    double time_ = 0;
    bool inResumePass_ = false;
};

}  // namespace eng
