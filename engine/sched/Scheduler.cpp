#include "engine/sched/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/sched/FramePool.h"

namespace eng {

namespace {
// Float sums of frame times land a hair below round values (10 x 0.1 < 1.0); a wait of N
// seconds resumes on the frame that reaches N within this tolerance.
constexpr double kTimeEpsilon = 1e-6;

// Given to the standard heap functions as their less-than, which puts the earliest deadline in
// front. Equal deadlines go by order: of two waits due at 5.0 with orders 7 and 8, 7 resumes
// first.
bool Later(const auto& a, const auto& b) {
    if (a.deadline != b.deadline) return a.deadline > b.deadline;
    return a.order > b.order;
}

// Stopping edits a host's list, so walks go over a copy. A host rarely runs more than a few
// sequences; their copy stays on the stack, so that hiding a host (a tween runner freeing
// itself, say) allocates nothing.
template <class Fn>
void ForEachCopied(const std::vector<SequenceRef>& list, Fn fn) {
    constexpr size_t kInline = 8;
    if (list.size() <= kInline) {
        SequenceRef local[kInline];
        const size_t n = list.size();
        std::copy(list.begin(), list.end(), local);
        for (size_t i = 0; i < n; ++i)
            fn(local[i]);
        return;
    }
    std::vector<SequenceRef> copy = list;
    for (SequenceRef r : copy)
        fn(r);
}
}  // namespace

// ---- coroutine plumbing -------------------------------------------------------------------

void* Sequence::promise_type::operator new(std::size_t size) {
    return FramePool::Allocate(size);
}
void Sequence::promise_type::operator delete(void* p, std::size_t size) {
    FramePool::Free(p, size);
}

bool SequenceRef::IsRunning() const {
    Scheduler* s = Scheduler::CurrentOrNull();
    return s && s->IsRunning(*this);
}
void SequenceRef::await_suspend(Sequence::Handle h) const {
    h.promise().nextFrame->scheduler->WaitSequence(h.promise().slot, *this);
}
void EndOfFrame::await_suspend(Sequence::Handle h) const {
    h.promise().nextFrame->scheduler->WaitEndOfFrame(h.promise().slot);
}
void Seconds::await_suspend(Sequence::Handle h) const {
    h.promise().nextFrame->scheduler->WaitSeconds(h.promise().slot, seconds);
}
SequenceRef ExternalWait::Suspend(Sequence::Handle h, const char* what, std::string_view detail) {
    return h.promise().nextFrame->scheduler->WaitExternal(h.promise().slot, what, detail);
}

void FrameWaits::GrowAndPush(uint32_t slot, uint32_t generation) {
    const size_t n = Count();
    storage.resize(storage.empty() ? 64 : storage.size() * 2);
    next = storage.data() + n;
    end = storage.data() + storage.size();
    *next++ = {slot, generation};
}

// ---- scheduler ----------------------------------------------------------------------------

float FrameWaits::resumeDelta = 0;

Scheduler::Scheduler(uint32_t owner) : owner_(owner) {
    nextFrame_.scheduler = this;
}

Scheduler::~Scheduler() {
    StopAll();
}

Scheduler& Scheduler::Current() {
    Scheduler* s = CurrentOrNull();
    GS_CHECK(s && "no scheduler");
    return *s;
}
Scheduler* Scheduler::CurrentOrNull() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->scheduler() : nullptr;
}

SequenceRef Scheduler::Start(Behaviour* host, std::string_view name, Sequence seq) {
    Sequence::Handle h = seq.Release();
    // The default ref returned for an empty Sequence has slot UINT32_MAX, which fails the range
    // check in IsRunning.
    if (!h) return {};
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        // Both tables grow together, so one index serves both.
        slots_.emplace_back();
        info_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.handle = h;
    s.inUse = true;
    // A plain pointer that Finish calls through, so the host must outlive its sequences.
    info_[slot].host = host;
    info_[slot].name.assign(name);
    Sequence::promise_type& p = h.promise();
    p.slot = slot;
    p.generation = s.generation;
    // Stays right for the sequence's whole life because ResumeWaiting swaps only the entry
    // vectors, not the FrameWaits objects.
    p.nextFrame = &nextFrame_;
    p.wait = SequenceWait::None;
    ++live_;
    // Taken before the first step: if the sequence ends in that step, the slot's generation has
    // moved on and RefOf would name the slot's next user.
    SequenceRef ref = RefOf(slot);
    // Registered before the first step too, so that a StopAllOn from inside that step finds this
    // sequence.
    if (host) host->RememberSequence(ref);
    Resume(slot);  // the first step runs inside the starting call
    return ref;
}

bool Scheduler::IsRunning(SequenceRef ref) const {
    return ref.owner == owner_ && ref.slot < slots_.size() && slots_[ref.slot].inUse &&
           slots_[ref.slot].generation == ref.generation;
}

// A sequence still inside its step isn't waiting, even if await_suspend has already set the wait
// kind; resuming it then would re-enter a coroutine that hasn't suspended.
bool Scheduler::Waiting(SequenceRef ref, SequenceWait kind) const {
    if (!IsRunning(ref)) return false;
    const Sequence::promise_type& p = PromiseOf(ref.slot);
    return p.wait == kind && !p.running;
}

void Scheduler::Stop(SequenceRef ref) {
    if (!IsRunning(ref)) return;
    Sequence::promise_type& p = PromiseOf(ref.slot);
    // Destroying a coroutine that isn't suspended is undefined behaviour, so the flag leaves
    // Finish to whoever resumed it, right after h.resume() returns.
    if (p.running) {
        p.stopRequested = true;
        return;
    }
    Finish(ref.slot);
}

void Scheduler::StopNamed(Behaviour* host, std::string_view name) {
    if (!host) return;
    ForEachCopied(host->sequences_, [&](SequenceRef r) {
        if (IsRunning(r) && info_[r.slot].name == name) Stop(r);
    });
}

void Scheduler::StopAllOn(Behaviour* host) {
    if (!host || host->sequences_.empty()) return;
    ForEachCopied(host->sequences_, [&](SequenceRef r) { Stop(r); });
}

void Scheduler::StopAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].inUse) Stop(RefOf(i));
}

void Scheduler::Resume(uint32_t slot) {
    // The promise lives in the coroutine frame, so it stays put while the step starts more
    // sequences and grows the slot table.
    Sequence::Handle h = slots_[slot].handle;
    Sequence::promise_type& p = h.promise();
    p.wait = SequenceWait::None;
    p.running = true;
    ++resumes_;
    h.resume();
    p.running = false;
    // The final suspend keeps a completed frame alive, so done() can be read here and Finish
    // destroys the frame.
    if (h.done() || p.stopRequested) Finish(slot);
}

// The slot is released before the frame is destroyed, so code run by the frame's locals sees this
// sequence as ended and may start another in the same slot. Handle, host and ref are therefore
// copied out first, the ref with the old generation that the host remembered.
void Scheduler::Finish(uint32_t slot) {
    Slot& s = slots_[slot];
    SlotInfo& info = info_[slot];
    Sequence::Handle h = s.handle;
    Behaviour* host = info.host;
    SequenceRef ref = RefOf(slot);
    Sequence::promise_type& p = h.promise();
    p.wait = SequenceWait::None;
    p.stopRequested = false;
    s.handle = nullptr;
    info.host = nullptr;
    info.external = nullptr;
    info.detail = {};
    s.inUse = false;
    ++s.generation;
    // Waiters are queued rather than resumed here, and those stopped meanwhile fail the check. If
    // this end happens before the resume pass has emptied ready_, they still run in that pass,
    // otherwise in the next.
    for (SequenceRef w : info.waiters)
        if (Waiting(w, SequenceWait::Sequence)) ready_.push_back(w);
    info.waiters.clear();
    info.name.clear();
    free_.push_back(slot);
    --live_;
    if (host) host->ForgetSequence(ref);
    // Last: the frame's locals may call back into the scheduler.
    h.destroy();
}

void Scheduler::BeginFrame(int64_t frame, double time, float dt) {
    // Frames only go forward: the waits made so far were made in an earlier frame. (A frame
    // number that goes back, which the engine never gives, keeps them all.)
    if (frame > frame_)
        olderWaits_ = nextFrame_.Count();
    else if (frame < frame_)
        olderWaits_ = 0;
    frame_ = frame;
    time_ = time;
    nextFrame_.deltaTime = dt;
}

void Scheduler::PushTimed(const TimedEntry& e) {
    timedHeap_.push_back(e);
    std::push_heap(timedHeap_.begin(), timedHeap_.end(),
                   [](const TimedEntry& a, const TimedEntry& b) { return Later(a, b); });
}

Scheduler::TimedEntry Scheduler::PopTimed() {
    // pop_heap only moves the earliest entry to the back; it still has to be taken off.
    std::pop_heap(timedHeap_.begin(), timedHeap_.end(),
                  [](const TimedEntry& a, const TimedEntry& b) { return Later(a, b); });
    TimedEntry e = timedHeap_.back();
    timedHeap_.pop_back();
    return e;
}

int Scheduler::AddPassStep(PassStep step) {
    // Ids count up from 1.
    passSteps_.emplace_back(++nextPassStep_, std::make_shared<PassStep>(std::move(step)));
    return nextPassStep_;
}

void Scheduler::RemovePassStep(int id) {
    // During the walk a removed step is only emptied, so the walk keeps its place (erasing
    // would shift the next step onto the index just run, and it would miss this pass).
    if (walkingSteps_) {
        for (auto& s : passSteps_)
            if (s.first == id) s.second.reset(), removedWhileWalking_ = true;
        return;
    }
    std::erase_if(passSteps_, [id](const auto& s) { return s.first == id; });
}

void Scheduler::ResumeWaiting() {
    inResumePass_ = true;

    // Index walk: a step may add steps (they run from this pass on) or remove them, itself
    // too, so the running one is held by a shared handle (copying that allocates nothing,
    // whatever the step captured).
    walkingSteps_ = true;
    for (size_t i = 0; i < passSteps_.size(); ++i)
        if (const std::shared_ptr<PassStep> step = passSteps_[i].second)
            (*step)(frame_, nextFrame_.deltaTime);
    walkingSteps_ = false;
    if (removedWhileWalking_) {
        std::erase_if(passSteps_, [](const auto& s) { return !s.second; });
        removedWhileWalking_ = false;
    }

    // One-frame waits made in an earlier frame; those made this frame wait for the next.
    const size_t waits = nextFrame_.Count();
    const size_t older = std::min(olderWaits_, waits);
    std::swap(nextFrame_.storage, nextFrameSwap_.storage);
    nextFrame_.Clear();
    olderWaits_ = 0;  // whatever goes into the list from here on is this frame's
    const FrameWaits::Entry* const entries = nextFrameSwap_.storage.data();
    // Restored after: another engine's frame may run inside one of these steps.
    const float outerDelta = FrameWaits::resumeDelta;
    FrameWaits::resumeDelta = nextFrame_.deltaTime;
    for (size_t i = 0; i < older; ++i) {
        const FrameWaits::Entry e = entries[i];
        // Inline: this is the loop every running tween and animation goes through. A slot's
        // generation moves on when its sequence ends, so a stale wait never matches (a free
        // slot included).
        const Slot& s = slots_[e.slot];
        if (s.generation != e.generation) continue;
        Sequence::Handle h = s.handle;
        Sequence::promise_type& p = h.promise();
        if (p.wait != SequenceWait::NextFrame || p.running) continue;
        p.wait = SequenceWait::None;
        p.running = true;
        h.resume();
        p.running = false;
        if (h.done() || p.stopRequested) Finish(e.slot);
    }
    FrameWaits::resumeDelta = outerDelta;
    // Those made this frame before the pass wait for the next, after those just made.
    for (size_t i = older; i < waits; ++i)
        nextFrame_.Push(entries[i].slot, entries[i].generation);

    // Timed waits that are due. Waits begun during this pass are staged for the next one.
    while (!timedHeap_.empty() && timedHeap_.front().deadline <= time_ + kTimeEpsilon) {
        TimedEntry e = PopTimed();
        if (Waiting(e.ref, SequenceWait::Timed)) Resume(e.ref.slot);
    }

    // Finished awaited sequences and external completions, including those that end now.
    for (size_t i = 0; i < ready_.size(); ++i) {
        SequenceRef r = ready_[i];
        if (Waiting(r, SequenceWait::Sequence) || Waiting(r, SequenceWait::External))
            Resume(r.slot);
    }
    ready_.clear();

    inResumePass_ = false;
    for (const TimedEntry& e : timedStaging_)
        PushTimed(e);
    timedStaging_.clear();
}

void Scheduler::ResumeEndOfFrame() {
    endOfFrameSwap_.clear();
    // Waits made by the resumed steps land in the emptied endOfFrame_ and are left for the next
    // call; without the swap, a sequence looping on EndOfFrame would extend the list being walked.
    std::swap(endOfFrame_, endOfFrameSwap_);
    for (const FrameEntry& e : endOfFrameSwap_)
        if (Waiting(e.ref, SequenceWait::EndOfFrame)) Resume(e.ref.slot);
}

// Doesn't ask whether the sequence is still in its step, so a completion that arrives inside
// await_suspend, after the wait was set, isn't lost. The resume pass checks again before it
// resumes.
void Scheduler::Wake(SequenceRef ref) {
    if (IsRunning(ref) && PromiseOf(ref.slot).wait == SequenceWait::External) ready_.push_back(ref);
}

void Scheduler::WaitEndOfFrame(uint32_t slot) {
    PromiseOf(slot).wait = SequenceWait::EndOfFrame;
    endOfFrame_.push_back({RefOf(slot), frame_});
}

void Scheduler::WaitSeconds(uint32_t slot, float seconds) {
    PromiseOf(slot).wait = SequenceWait::Timed;
    // Measured from the frame's game time, not from the moment of the call: at time 12.5 a wait of
    // 2 seconds is due at 14.5.
    TimedEntry e{time_ + static_cast<double>(seconds), timedOrder_++, RefOf(slot)};
    info_[slot].deadline = e.deadline;
    // Pushed straight onto the heap, a wait of 0 made by a resumed step would already be due, and
    // a sequence looping on it would keep the timed loop from ending.
    if (inResumePass_)
        timedStaging_.push_back(e);
    else
        PushTimed(e);
}

void Scheduler::WaitSequence(uint32_t slot, SequenceRef target) {
    PromiseOf(slot).wait = SequenceWait::Sequence;
    info_[slot].awaited = target;
    // One that is not running here (another engine's) is as good as ended: resume next pass.
    if (!IsRunning(target)) {
        ready_.push_back(RefOf(slot));
        return;
    }
    info_[target.slot].waiters.push_back(RefOf(slot));
}

SequenceRef Scheduler::WaitExternal(uint32_t slot, const char* what, std::string_view detail) {
    PromiseOf(slot).wait = SequenceWait::External;
    info_[slot].external = what;
    info_[slot].detail = detail;
    return RefOf(slot);
}

// ---- the list of running sequences ---------------------------------------------------------

const char* RunningSequence::WaitName(Wait w) {
    switch (w) {
        case Wait::Running:
            return "running";
        case Wait::NextFrame:
            return "next-frame";
        case Wait::EndOfFrame:
            return "end-of-frame";
        case Wait::Seconds:
            return "seconds";
        case Wait::Sequence:
            return "sequence";
        case Wait::External:
            return "external";
    }
    // Reached only by a value outside the enumerators.
    return "running";
}

namespace {
std::string HostPath(const Behaviour* host) {
    return host ? host->sceneObject().Path() : std::string();
}
}  // namespace

std::vector<RunningSequence> Scheduler::List() const {
    using Wait = RunningSequence::Wait;
    std::vector<RunningSequence> out;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (!slot.inUse) continue;
        const SlotInfo& s = info_[i];
        const Sequence::promise_type& p = slot.handle.promise();
        RunningSequence r;
        r.host = HostPath(s.host);
        r.name = s.name;
        // A sequence inside its step is listed as running, whatever wait kind is set.
        switch (p.running ? SequenceWait::None : p.wait) {
            case SequenceWait::None:
                r.wait = Wait::Running;
                break;
            case SequenceWait::NextFrame:
                r.wait = Wait::NextFrame;
                break;
            case SequenceWait::EndOfFrame:
                r.wait = Wait::EndOfFrame;
                break;
            case SequenceWait::Timed:
                r.wait = Wait::Seconds;
                // Between BeginFrame and the resume pass a deadline may already have passed: 14.5
                // at time 14.6 shows 0, not -0.1.
                r.secondsLeft = std::max(0.0, s.deadline - time_);
                break;
            case SequenceWait::Sequence:
                r.wait = Wait::Sequence;
                // The awaited sequence may have ended while this one sits in ready_; the name is
                // then left empty, as its slot may belong to another.
                if (IsRunning(s.awaited)) {
                    const SlotInfo& a = info_[s.awaited.slot];
                    r.awaited = HostPath(a.host) + ": " + a.name;
                }
                break;
            case SequenceWait::External:
                r.wait = Wait::External;
                r.external = s.external ? s.external : "external";
                // Copied, because the view is only good while the sequence waits and the list may
                // be kept longer.
                r.detail = std::string(s.detail);
                break;
        }
        out.push_back(std::move(r));
    }
    return out;
}

void Scheduler::TraceList() const {
    // Checked first, so that a closed trace costs no list and no host paths.
    if (!Trace::IsOpen()) return;
    std::vector<RunningSequence> list = List();
    TraceEvent("sequences").Add("count", static_cast<int64_t>(list.size())).Emit();
    for (const RunningSequence& r : list) {
        TraceEvent t("sequence");
        t.Add("host", r.host).Add("name", r.name);
        using Wait = RunningSequence::Wait;
        // An external wait is traced by its own kind, such as "http", rather than the general word
        // from WaitName.
        if (r.wait == Wait::External)
            t.Add("waits", r.external);
        else
            t.Add("waits", RunningSequence::WaitName(r.wait));
        if (r.wait == Wait::Seconds) t.Add("left", r.secondsLeft);
        if (r.wait == Wait::Sequence) t.Add("on", r.awaited);
        if (r.wait == Wait::External && !r.detail.empty()) t.Add("detail", r.detail);
        t.Emit();
    }
}

}  // namespace eng
